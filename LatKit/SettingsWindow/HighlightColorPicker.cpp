/*
 * Builds the highlight-colour row, with one swatch for each HighlightColor case. Each swatch's
 * click writes its case through the binding, and refresh() re-marks the selected swatch from the
 * binding's current value. The static helpers turn a case into a colour and a display name.
 * HighlightSwatch uses them for painting, tooltips and the screen reader.
 */
#include "SettingsWindow/HighlightColorPicker.h"

#include "Kit/LatAccessibleRegistration.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRegularExpression>

namespace {

void installAccessibleFactory()
{
    // A function-local static, so the registration happens once, when the first picker is built;
    // after that, every picker reads as a grouping.
    static const LatAccessibleRegistration registration{
        {"HighlightColorPicker", latAccessibleRole<QAccessible::Grouping>},
    };
}

} // namespace

HighlightColorPicker::HighlightColorPicker(LatSettingsBinding<LatSettings::HighlightColor> selection, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    installAccessibleFactory();
    setAccessibleName(QCoreApplication::translate("LayoutPage", "Color"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The swatches' focus-ring room takes part of the 7 between the selection rings.
    row->setSpacing(spacing - 2 * HighlightSwatch::focusRingRoom);
    // Read once, so the swatch already selected starts with its ring fully drawn instead of fading
    // in.
    const LatSettings::HighlightColor current = m_selection.get();
    for (const LatSettings::HighlightColor c : LatSettings::HighlightColor::allCases()) {
        auto* swatch = new HighlightSwatch(c, c == current);
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        m_swatches.append(swatch);
        // Clicks only write the binding. The swatches' selected marks change only when refresh()
        // is called.
        connect(swatch, &QAbstractButton::clicked, this, [this, c] { m_selection.set(c); });
    }
}

void HighlightColorPicker::refresh()
{
    const LatSettings::HighlightColor current = m_selection.get();
    for (HighlightSwatch* swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->highlightColor() == current);
}

std::optional<QColor> HighlightColorPicker::colorFromHex(const QString& hex)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    // The leading character is skipped. For example, "#3B82F6" leaves 3B82F6, which gives red 0x3B
    // = 59, green 0x82 = 130 and blue 0xF6 = 246.
    const QString rest = hex.mid(1);
    if (!digits.match(rest).hasMatch())
        return std::nullopt;
    const quint32 value = rest.toUInt(nullptr, 16);
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor HighlightColorPicker::color(LatSettings::HighlightColor c)
{
    if (const auto hex = c.hex())
        if (const auto parsed = colorFromHex(*hex))
            return *parsed;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QString HighlightColorPicker::name(LatSettings::HighlightColor c)
{
    if (c == LatSettings::HighlightColor::accent)
        return QCoreApplication::translate("LayoutPage", "Accent color");
    // Every other case shows its raw value with only the first letter upper-cased.
    QString raw = c.rawValue();
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}
