#pragma once

#include "Core/Settings/LatKeyCombo.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <algorithm>
#include <iosfwd>
#include <optional>

// What tiled windows of one application do: float outside the row, or sit in it at a width
// (a fraction of the display width). `float` is a keyword here, hence `float_`.
class RuleAction
{
public:
    enum class Kind { float_, width };

    constexpr RuleAction() = default;
    static constexpr RuleAction float_() { return RuleAction(); }
    static constexpr RuleAction width(double fraction) { return RuleAction(Kind::width, fraction); }

    constexpr Kind kind() const { return m_kind; }
    constexpr bool isFloat() const { return m_kind == Kind::float_; }
    // The width of the width case; nothing for float.
    constexpr std::optional<double> widthValue() const
    {
        return m_kind == Kind::width ? std::optional<double>(m_width) : std::nullopt;
    }

    constexpr bool operator==(const RuleAction& other) const
    {
        return m_kind == other.m_kind && (m_kind == Kind::float_ || m_width == other.m_width);
    }

private:
    constexpr RuleAction(Kind kind, double fraction) : m_kind(kind), m_width(fraction) {}
    Kind m_kind = Kind::float_;
    double m_width = 0;
};

// A per-application window rule; the bundle identifier is also its identity.
struct AppRule
{
    QString bundleId;
    QString appName;
    RuleAction action;
    std::optional<bool> stack;    // stack the windows in one column; only with a width action
    std::optional<double> height; // height of a stacked window as a fraction; absent: even

    AppRule() = default;
    AppRule(QString bundleId, QString appName, RuleAction action, std::optional<bool> stack = std::nullopt,
            std::optional<double> height = std::nullopt)
        : bundleId(std::move(bundleId)), appName(std::move(appName)), action(action), stack(stack), height(height)
    {}

    const QString& id() const { return bundleId; }
    bool stacks() const { return stack.value_or(false); }
    // Always stores a choice, so an explicit false is kept in the file.
    void setStacks(bool stacks) { stack = stacks; }

    bool operator==(const AppRule&) const = default;
};

// Screen space in points that windows leave free at each display edge.
struct ScreenEdges
{
    static constexpr qint64 maximum = 400; // the largest inset a user can set

    qint64 top = 0;
    qint64 bottom = 0;
    qint64 left = 0;
    qint64 right = 0;

    bool isZero() const { return top == 0 && bottom == 0 && left == 0 && right == 0; }
    bool operator==(const ScreenEdges&) const = default;
};

// Every user preference, as one plain value. The one live copy is in LatSettingsStore; an edit
// copies it, changes fields and assigns the whole value back. Optional fields are absent
// until the user chooses a value (and then left out of the file); they are read through the
// derived getters, which supply the fallback.
struct LatSettings
{
    // The nested enumerations: a closed set of cases with text raw values, in declared order.
    // fromRawValue() takes exactly (case-sensitively) one of the raw values.

    // The modifier set of the default shortcuts.
    class ModKey
    {
    public:
        enum Value { alt, ctrlAlt, cmdAlt };
        constexpr ModKey(Value value = alt) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<ModKey> fromRawValue(const QString& rawValue);
        static QList<ModKey> allCases();
        QString rawValue() const;

        // The modifier part of the engine's key-combination text: "ctrl + alt".
        QString engineModifier() const;
        // "⌥", "⌃⌥", "⌘⌥".
        QString symbol() const;

    private:
        Value m_value;
    };

    // Space between windows, which also sets the margin at the screen edges.
    class PaddingPreset
    {
    public:
        enum Value { none, comfy, spacious };
        constexpr PaddingPreset(Value value = none) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<PaddingPreset> fromRawValue(const QString& rawValue);
        static QList<PaddingPreset> allCases();
        QString rawValue() const;

        // 0, 8, 16.
        qint64 points() const { return qint64(m_value) * 8; }

    private:
        Value m_value;
    };

    class AnimationSpeed
    {
    public:
        enum Value { off, smooth, snappy };
        constexpr AnimationSpeed(Value value = off) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<AnimationSpeed> fromRawValue(const QString& rawValue);
        static QList<AnimationSpeed> allCases();
        QString rawValue() const;

        // The engine's animation speed; nothing when animation is off.
        std::optional<double> engineValue() const;

    private:
        Value m_value;
    };

    // Raw values "Natural" and "Reversed", capitalised unlike the case names.
    class SwipeDirection
    {
    public:
        enum Value { natural, reversed };
        constexpr SwipeDirection(Value value = natural) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<SwipeDirection> fromRawValue(const QString& rawValue);
        static QList<SwipeDirection> allCases();
        QString rawValue() const;

    private:
        Value m_value;
    };

    class LayoutMode
    {
    public:
        enum Value { columns, canvas };
        constexpr LayoutMode(Value value = columns) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<LayoutMode> fromRawValue(const QString& rawValue);
        static QList<LayoutMode> allCases();
        QString rawValue() const;

    private:
        Value m_value;
    };

    // The focus-ring style.
    class ActiveHighlight
    {
    public:
        enum Value { none, border, glow };
        constexpr ActiveHighlight(Value value = none) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<ActiveHighlight> fromRawValue(const QString& rawValue);
        static QList<ActiveHighlight> allCases();
        QString rawValue() const;

    private:
        Value m_value;
    };

    // The focus-ring colour.
    class HighlightColor
    {
    public:
        enum Value { accent, blue, purple, pink, orange, green, graphite };
        constexpr HighlightColor(Value value = accent) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<HighlightColor> fromRawValue(const QString& rawValue);
        static QList<HighlightColor> allCases();
        QString rawValue() const;

        // "#0A84FF" and so on; nothing for accent, which follows the system accent colour.
        std::optional<QString> hex() const;

    private:
        Value m_value;
    };

    // The application's own appearance.
    class AppearanceMode
    {
    public:
        enum Value { system, light, dark };
        constexpr AppearanceMode(Value value = system) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        static std::optional<AppearanceMode> fromRawValue(const QString& rawValue);
        static QList<AppearanceMode> allCases();
        QString rawValue() const;

    private:
        Value m_value;
    };

    // Action identifier → its key combinations; an empty list switches the action off.
    using ShortcutOverrides = QMap<QString, QList<LatKeyCombo>>;

    // 0.5, 0.66, 1.0.
    static QList<double> defaultPresetColumnWidths();

    bool focusFollowsMouse = false;
    bool mouseFollowsFocus = false;
    std::optional<bool> focusVerticalSwitchesWorkspace;
    std::optional<LayoutMode> layout;
    QList<double> presetColumnWidths = defaultPresetColumnWidths();
    double defaultColumnWidth = 0.5;
    bool autoCenter = false;
    PaddingPreset padding = PaddingPreset::comfy;
    AnimationSpeed animation = AnimationSpeed::smooth;
    bool swipeEnabled = true;
    qint64 swipeFingers = 4;
    SwipeDirection swipeDirection = SwipeDirection::natural;
    double swipeSensitivity = 0.35;
    QString scrollModifier = QStringLiteral("alt");
    bool virtualWorkspacesEnabled = true;
    qint64 virtualWorkspaceCount = 4;
    bool createWorkspacesAutomatically = false;
    bool dimInactiveWindows = false;
    bool focusBorderEnabled = false; // kept for the file; the focus ring follows `highlight`
    std::optional<ActiveHighlight> highlight;
    std::optional<HighlightColor> highlightColorChoice;
    std::optional<double> highlightWidthPoints;
    std::optional<AppearanceMode> appearanceMode;
    std::optional<ScreenEdges> screenEdgeInsets;
    std::optional<ShortcutOverrides> shortcutOverrides;
    ModKey modKey = ModKey::ctrlAlt;
    bool startAtLogin = true;
    QList<AppRule> appRules;
    bool useCustomConfigFile = false;

    // Derived values: the stored choice or its fallback. Setting one always stores a concrete
    // value, except that four zero edges leave `screenEdgeInsets` absent.
    LayoutMode layoutMode() const { return layout.value_or(LayoutMode::columns); }
    void setLayoutMode(LayoutMode mode) { layout = mode; }
    bool upDownMovesBetweenRows() const { return focusVerticalSwitchesWorkspace.value_or(true); }
    void setUpDownMovesBetweenRows(bool moves) { focusVerticalSwitchesWorkspace = moves; }
    ActiveHighlight activeHighlight() const { return highlight.value_or(ActiveHighlight::none); }
    void setActiveHighlight(ActiveHighlight style) { highlight = style; }
    HighlightColor highlightColor() const { return highlightColorChoice.value_or(HighlightColor::accent); }
    void setHighlightColor(HighlightColor color) { highlightColorChoice = color; }
    double highlightWidth() const { return highlightWidthPoints.value_or(3.0); }
    void setHighlightWidth(double points) { highlightWidthPoints = points; }
    AppearanceMode appearance() const { return appearanceMode.value_or(AppearanceMode::system); }
    void setAppearance(AppearanceMode mode) { appearanceMode = mode; }
    ScreenEdges screenEdges() const { return screenEdgeInsets.value_or(ScreenEdges()); }
    // The finger count the engine is given (engine.toml) and the set-up check judges: a count
    // below four, as a hand-edited file may hold, is three; a hand has five (LatSettingsTable).
    qint64 engineSwipeFingers() const;
    void setScreenEdges(ScreenEdges edges)
    {
        screenEdgeInsets = edges.isZero() ? std::nullopt : std::optional<ScreenEdges>(edges);
    }

    // All 29 fields: numbers numerically, lists in order, absent only equal to absent.
    bool operator==(const LatSettings&) const = default;

    // The settings file. load() never fails: a file that is missing or is not a complete,
    // valid settings object gives the defaults. save() creates the folders and replaces the
    // file atomically; a failure leaves the old file as it was, is logged once per reason and
    // comes back as false with the reason in `error` (empty for a value JSON can't hold, which
    // is skipped quietly). The store saves through the background writer instead
    // (LatSettingsStore), and load() waits for that writer first.
    //
    // Whatever load() finds but can't take is kept for the user, since the next save replaces
    // settings.json and the next configuration write replaces engine.toml. A regular file of
    // at most fileLimit bytes that doesn't decode is copied to "settings.json.bad"; anything
    // that can't be read as settings (not a regular file, larger than fileLimit, unreadable)
    // is never read further but moved to "settings.json.bad". Either way engine.toml, which
    // custom mode may have made the user's own, is copied to "engine.toml.bad" unless that
    // exists already, and the reason is reported on stderr. An empty file is just the
    // defaults. Something moved aside never replaces an earlier kept copy: it goes to the
    // first free of "settings.json.bad", ".bad.1", ".bad.2", …
    //
    // A settings.json that links to a file that doesn't decode is the exception: that file is
    // the user's, kept elsewhere (a dotfile repository's copy with merge markers, say), so it
    // is neither copied nor ever replaced. load() leaves it alone and says so, and every save
    // is refused with leftAloneReason() until a load finds the name decoding (or no such link)
    // again.
    static LatSettings load();
    bool save(QString* error = nullptr) const;
    // Why settings.json is left alone this session, as a save's refusal says it; empty when it
    // isn't.
    static QString leftAloneReason();

    // Far above any real settings file (a few kilobytes), far below a size worth reading. The
    // one limit of both directions: what is larger is neither read nor written.
    static constexpr qint64 fileLimit = 4 * 1024 * 1024;

    // The file's JSON form: sorted keys, pretty-printed, absent fields left out. encode()
    // gives nothing for a value JSON can't hold (a number that isn't finite). decode() takes
    // all or nothing; `error` receives the reason it took nothing.
    std::optional<QByteArray> encode() const;
    // The bytes save() writes: encode()'s, or the compact form where the pretty one would pass
    // fileLimit. Nothing when even that passes it (`error` says so) or for a value JSON can't
    // hold (`error` left alone).
    std::optional<QByteArray> encodeForFile(QString* error = nullptr) const;
    static std::optional<LatSettings> decode(const QByteArray& json, QString* error = nullptr);
};

inline size_t qHash(LatSettings::ModKey value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::PaddingPreset value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::AnimationSpeed value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::SwipeDirection value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::LayoutMode value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::ActiveHighlight value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::HighlightColor value, size_t seed = 0) { return qHash(int(value), seed); }
inline size_t qHash(LatSettings::AppearanceMode value, size_t seed = 0) { return qHash(int(value), seed); }

// How tests print a value: its settings.json text. Beside the type, so every test that prints
// one uses the same printer.
void PrintTo(const LatSettings& settings, std::ostream* os);
