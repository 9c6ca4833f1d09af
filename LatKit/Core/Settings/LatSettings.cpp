/*
 * Implements the raw-value conversions of the settings enumerations and the few derived values of
 * a LatSettings value. Each nested enumeration's cases are positions in a table of strings. The
 * LAT_RAW_VALUE_CASES macro gives each type fromRawValue, allCases and rawValue from that same
 * table, so the case order in an enum must match the order of its table. PrintTo renders a value
 * through encode() for test output.
 */
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsTable.h"

#include <iterator>
#include <ostream>

namespace {

// The shared lookups of the nested enumerations, whose cases are the positions in a table of
// raw values.
template <typename Enum, std::size_t N>
std::optional<Enum> caseForRawValue(const char* const (&rawValues)[N], const QString& rawValue)
{
    // Position i becomes case i, so "ctrlAlt" at index 1 of kModKeys gives ModKey::ctrlAlt. The
    // comparison is exact and case-sensitive, so "CtrlAlt" or " alt" gives nothing.
    for (std::size_t i = 0; i < N; ++i) {
        if (rawValue == QLatin1String(rawValues[i]))
            return Enum(static_cast<typename Enum::Value>(i));
    }
    return std::nullopt;
}

template <typename Enum, std::size_t N>
QList<Enum> allCasesOf(const char* const (&)[N])
{
    QList<Enum> all;
    for (std::size_t i = 0; i < N; ++i)
        all.append(Enum(static_cast<typename Enum::Value>(i)));
    return all;
}

constexpr const char* kModKeys[] = {"alt", "ctrlAlt", "cmdAlt"};
constexpr const char* kPaddingPresets[] = {"none", "comfy", "spacious"};
constexpr const char* kAnimationSpeeds[] = {"off", "smooth", "snappy"};
constexpr const char* kSwipeDirections[] = {"Natural", "Reversed"};
constexpr const char* kLayoutModes[] = {"columns", "canvas"};
constexpr const char* kActiveHighlights[] = {"none", "border", "glow"};
constexpr const char* kHighlightColors[] = {"accent", "blue", "purple", "pink", "orange", "green", "graphite"};
constexpr const char* kAppearanceModes[] = {"system", "light", "dark"};

} // namespace

// rawValue indexes the table with m_value directly, so a case added to an enum needs its raw value
// at the same position in its table. The trailing static_assert(true) only lets each use of the
// macro end with a semicolon.
#define LAT_RAW_VALUE_CASES(Type, table)                                                                               \
    std::optional<LatSettings::Type> LatSettings::Type::fromRawValue(const QString& rawValue)                          \
    {                                                                                                                  \
        return caseForRawValue<Type>(table, rawValue);                                                                 \
    }                                                                                                                  \
    QList<LatSettings::Type> LatSettings::Type::allCases() { return allCasesOf<Type>(table); }                         \
    QString LatSettings::Type::rawValue() const { return QString::fromLatin1(table[m_value]); }                        \
    static_assert(true)

LAT_RAW_VALUE_CASES(ModKey, kModKeys);
LAT_RAW_VALUE_CASES(PaddingPreset, kPaddingPresets);
LAT_RAW_VALUE_CASES(AnimationSpeed, kAnimationSpeeds);
LAT_RAW_VALUE_CASES(SwipeDirection, kSwipeDirections);
LAT_RAW_VALUE_CASES(LayoutMode, kLayoutModes);
LAT_RAW_VALUE_CASES(ActiveHighlight, kActiveHighlights);
LAT_RAW_VALUE_CASES(HighlightColor, kHighlightColors);
LAT_RAW_VALUE_CASES(AppearanceMode, kAppearanceModes);

#undef LAT_RAW_VALUE_CASES

QList<double> LatSettings::defaultPresetColumnWidths()
{
    // One shared list: every default value copies it without allocating.
    static const QList<double> widths{0.5, 0.66, 1.0};
    return widths;
}

QString LatSettings::ModKey::engineModifier() const
{
    switch (m_value) {
    case alt: return QStringLiteral("alt");
    case ctrlAlt: return QStringLiteral("ctrl + alt");
    case cmdAlt: return QStringLiteral("cmd + alt");
    }
    // Reached only if m_value holds none of the declared cases; the result is then empty text.
    return {};
}

QString LatSettings::ModKey::symbol() const
{
    switch (m_value) {
    case alt: return QStringLiteral("⌥");
    case ctrlAlt: return QStringLiteral("⌃⌥");
    case cmdAlt: return QStringLiteral("⌘⌥");
    }
    return {};
}

std::optional<double> LatSettings::AnimationSpeed::engineValue() const
{
    switch (m_value) {
    case off: return std::nullopt;
    case smooth: return 10.0;
    case snappy: return 18.0;
    }
    return std::nullopt;
}

std::optional<QString> LatSettings::HighlightColor::hex() const
{
    // The rows follow the order of kHighlightColors. Accent's row is null, so accent gives
    // nothing, and the static_assert keeps the two tables the same length.
    static const char* const hexes[] = {nullptr, "#0A84FF", "#BF5AF2", "#FF375F", "#FF9F0A", "#30D158", "#8E8E93"};
    static_assert(std::size(hexes) == std::size(kHighlightColors));
    if (!hexes[m_value])
        return std::nullopt;
    return QString::fromLatin1(hexes[m_value]);
}

// The clamping rule sits in LatSettingsTable's swipeFingers range, so the engine and the set-up
// check apply the same rule. The stored swipeFingers itself is left unchanged.
qint64 LatSettings::engineSwipeFingers() const { return LatSettingsTable::swipeFingers.range(swipeFingers); }

// The table describes every member (operator== compares them all).
static_assert(LatSettingsTable::count == 29);

// Prints the file's JSON text, or "<not encodable>" when encode() gives nothing, as for a number
// that isn't finite.
void PrintTo(const LatSettings& settings, std::ostream* os)
{
    *os << settings.encode().value_or("<not encodable>").toStdString();
}
