/*
 * Looks up the shared shortcuts service in the LatService registry and names each desktop for
 * display. `none` gets an empty name.
 */
#include "Platform/DesktopShortcuts.h"

#include "Platform/LatService.h"

LatDesktopShortcutsService& LatDesktopShortcutsService::shared()
{
    return LatService<LatDesktopShortcutsService>::get();
}

QString LatDesktopShortcutsService::displayName(LatDesktop desktop)
{
    switch (desktop) {
    case LatDesktop::gnome: return QStringLiteral("GNOME");
    case LatDesktop::kdePlasma: return QStringLiteral("KDE Plasma");
    case LatDesktop::xfce: return QStringLiteral("Xfce");
    case LatDesktop::openbox: return QStringLiteral("Openbox");
    case LatDesktop::cinnamon: return QStringLiteral("Cinnamon");
    case LatDesktop::mate: return QStringLiteral("MATE");
    case LatDesktop::lxqt: return QStringLiteral("LXQt");
    case LatDesktop::none: break;
    }
    // Reached for `none` and for any value outside the listed desktops.
    return {};
}
