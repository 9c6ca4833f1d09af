#pragma once

#include "Platform/SystemTray.h"

#include <QByteArray>
#include <QDBusConnection>
#include <chrono>
#include <functional>
#include <optional>

// The system tray here. Qt shows a tray icon through a status-notifier host on the session bus
// or, on X, through the XEmbed tray manager, the owner of the `_NET_SYSTEM_TRAY_S<screen>`
// selection. A watch follows both without waking up in between: the selection's owner through
// XFixes on an X connection of its own, the host through the bus (the watcher's name and its
// host-registered signal). Only where neither can be watched (not on X and no session bus)
// does a slow timer stand in.
class LinuxSystemTray final : public LatSystemTrayService
{
public:
    using Probe = std::function<bool()>;

    // How often a watch with nothing to watch says that a tray may have appeared. A desktop
    // without X and without a session bus hardly ever gains a tray, so the rare look costs
    // next to nothing and still finds one within a minute.
    static constexpr std::chrono::milliseconds fallbackInterval{60000};

    // `probe` is what isAvailable() asks. Watches look for the status-notifier watcher on
    // `bus` (makeDefault() passes the session bus) and follow the tray selection of the X
    // display `xDisplay` (as for XOpenDisplay; empty: $DISPLAY); none when the app isn't on X.
    LinuxSystemTray(Probe probe, const QDBusConnection& bus, std::optional<QByteArray> xDisplay);

    bool isAvailable() const override;
    std::unique_ptr<LatSystemTrayWatch> watch() override;
    // The XEmbed tray's panel on the X display (LinuxTrayPanel); nothing to follow off X.
    std::unique_ptr<LatTrayPanel> panel() override;

    // The X display Qt runs on; none unless the platform is xcb.
    static std::optional<QByteArray> qtXDisplay();

private:
    Probe m_probe;
    QDBusConnection m_bus;
    std::optional<QByteArray> m_xDisplay;
};
