/*
 * Keeps the application's palette light or dark, either forced by the settings' appearance mode or
 * following the system appearance service. apply() turns the mode into a forced value on the
 * shared instance; setForced() and the service's changed signal both lead to refresh(), which
 * works out darkness again, reapplies the palette and emits changed() only when darkness flipped.
 * followSystem() reconnects whenever the service's shared instance is a different object.
 */
#include "Core/LatAppearance.h"

#include "Platform/SystemAppearance.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

// The palettes that plain Qt controls draw with, light and dark, in the product's colours.
QPalette paletteFor(bool dark)
{
    const QColor bg = dark ? QColor(0x12, 0x11, 0x10) : QColor(0xF5, 0xF4, 0xF2);
    const QColor raised = dark ? QColor(0x1A, 0x19, 0x17) : QColor(0xFB, 0xFA, 0xF8);
    const QColor ink = dark ? QColor(0xF5, 0xF4, 0xF2) : QColor(0x14, 0x14, 0x13);
    const QColor muted = dark ? QColor(0xA2, 0x9E, 0x97) : QColor(0x66, 0x63, 0x5E);
    const QColor chip = dark ? QColor(0x2A, 0x28, 0x26) : QColor(0xE8, 0xE6, 0xE2);
    // Roles not set here keep QPalette's defaults; the Disabled group overrides only the three
    // text roles, with the muted colour.
    QPalette p;
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::Base, raised);
    p.setColor(QPalette::AlternateBase, chip);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::Button, chip);
    p.setColor(QPalette::ButtonText, ink);
    p.setColor(QPalette::ToolTipBase, raised);
    p.setColor(QPalette::ToolTipText, ink);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Mid, chip);
    p.setColor(QPalette::Disabled, QPalette::Text, muted);
    p.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    // Highlight is left unset, so it keeps following the desktop: it stands for the
    // system accent colour.
    return p;
}

} // namespace

LatAppearance& LatAppearance::shared()
{
    static LatAppearance* instance = new LatAppearance;
    return *instance;
}

LatAppearance::LatAppearance()
{
    // Nothing is forced yet, so the first value follows the system.
    followSystem();
    m_dark = LatSystemAppearanceService::shared().prefersDark();
    applyPalette();
}

void LatAppearance::followSystem()
{
    auto* source = &LatSystemAppearanceService::shared();
    // Reconnects only when shared() returns another object; connecting the same one again would
    // run refresh() twice per change.
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    connect(source, &LatSystemAppearanceService::changed, this, &LatAppearance::refresh);
}

void LatAppearance::applyPalette() const
{
    // Only a GUI application has a palette; otherwise the dark flag is still tracked but nothing
    // is set.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setPalette(paletteFor(m_dark));
}

void LatAppearance::apply(LatSettings::AppearanceMode mode)
{
    std::optional<LatSettings::AppearanceMode> wanted;
    // System maps to no forced value, so refresh() asks the service.
    if (mode != LatSettings::AppearanceMode::system)
        wanted = mode;
    shared().setForced(wanted);
}

void LatAppearance::setForced(std::optional<LatSettings::AppearanceMode> forced)
{
    // An unchanged value returns early, so repeated apply() calls don't reset the palette.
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
    // The palette is set each time, but changed() is emitted only on a flip.
    const bool changedNow = dark != m_dark;
    m_dark = dark;
    applyPalette();
    if (changedNow)
        emit changed();
}
