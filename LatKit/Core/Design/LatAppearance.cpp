#include "Core/Design/LatAppearance.h"
#include "Base/LatSharedInstance.h"

#include "Core/Design/LatTheme.h"
#include "Platform/SystemAppearance.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

namespace {

// The palettes that plain Qt controls draw with, light and dark, in the product's colours.
// Every role the style reads is set: a role left out keeps the style's light-appearance
// default, and Fusion etches disabled text with a shadow in Light, which would stay white
// and make disabled text glow brighter than enabled text on a dark surface.
QPalette paletteFor(bool dark)
{
    const QColor bg = LatTheme::bg.resolve(dark);
    const QColor raised = LatTheme::raised.resolve(dark);
    const QColor ink = LatTheme::ink.resolve(dark);
    const QColor muted = LatTheme::muted.resolve(dark);
    const QColor chip = LatTheme::chip.resolve(dark);
    const QColor accent = LatTheme::accent.resolve(dark);
    // The bevel shades around the button colour, in the steps QPalette itself derives them.
    const QColor light = chip.lighter(150);
    const QColor midlight = chip.lighter(125);
    const QColor mid = chip.darker(150);
    const QColor darkShade = chip.darker(200);
    const QColor shadow = dark ? QColor(Qt::black) : chip.darker(300);

    QPalette p;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, bg},
        {QPalette::WindowText, ink},
        {QPalette::Base, raised},
        {QPalette::AlternateBase, chip},
        {QPalette::ToolTipBase, raised},
        {QPalette::ToolTipText, ink},
        {QPalette::PlaceholderText, muted},
        {QPalette::Text, ink},
        {QPalette::Button, chip},
        {QPalette::ButtonText, ink},
        {QPalette::BrightText, LatTheme::buttonInk.resolve(dark)},
        {QPalette::Light, light},
        {QPalette::Midlight, midlight},
        {QPalette::Mid, mid},
        {QPalette::Dark, darkShade},
        {QPalette::Shadow, shadow},
        {QPalette::Link, accent},
        {QPalette::LinkVisited, accent},
    };
    for (const auto& [role, color] : roles)
        p.setColor(role, color); // every group
    // Disabled text is the secondary ink, and its etched shadow sinks into the surface
    // instead of standing out from it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Disabled, QPalette::Light, dark ? raised : light);
    // Highlight and HighlightedText are left unset, so they keep following the desktop:
    // Highlight stands for the system accent colour.
    return p;
}

} // namespace

LatAppearance& LatAppearance::shared()
{
    return LatSharedInstance<LatAppearance>::get([] { return new LatAppearance; });
}

LatAppearance::LatAppearance()
{
    followSystem();
    m_dark = LatSystemAppearanceService::shared().prefersDark();
    applyPalette();
}

void LatAppearance::followSystem()
{
    auto* source = &LatSystemAppearanceService::shared();
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    connect(source, &LatSystemAppearanceService::changed, this, &LatAppearance::refresh);
}

void LatAppearance::applyPalette() const
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setPalette(paletteFor(m_dark));
}

void LatAppearance::apply(LatSettings::AppearanceMode mode)
{
    std::optional<LatSettings::AppearanceMode> wanted;
    if (mode != LatSettings::AppearanceMode::system)
        wanted = mode;
    shared().setForced(wanted);
}

void LatAppearance::setForced(std::optional<LatSettings::AppearanceMode> forced)
{
    if (forced == m_forced)
        return;
    m_forced = forced;
    refresh();
}

bool LatAppearance::isDark() const { return m_dark; }

void LatAppearance::refresh()
{
    followSystem();
    const bool dark = m_forced ? *m_forced == LatSettings::AppearanceMode::dark
                               : LatSystemAppearanceService::shared().prefersDark();
    const bool changedNow = dark != m_dark;
    m_dark = dark;
    applyPalette();
    if (changedNow)
        emit changed();
}
