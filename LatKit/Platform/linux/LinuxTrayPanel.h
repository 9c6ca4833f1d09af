#pragma once

#include "Platform/TrayPanel.h"

#include <QByteArray>
#include <chrono>
#include <memory>
#include <optional>

// The panel of the XEmbed tray, on an X connection of its own (xcb, read through a socket
// notifier: nothing waits for the server, and nothing wakes while nothing changes).
//
// Its colours, where the tray says them, are the `_NET_SYSTEM_TRAY_COLORS` property of the tray
// manager's window (the owner of `_NET_SYSTEM_TRAY_S<screen>`): followed as the property
// changes and as managers come (their MANAGER message on the root window) and go. Its
// background is seen on the screen: the top and bottom rows of the icon's window, which the
// status-item picture never reaches, read from the root window once the tray has placed the
// icon and left it settleTime alone.
class LinuxTrayPanel final : public LatTrayPanel
{
public:
    // How long the icon's window must stay put before the panel behind it is looked at: a
    // tray draws its background after it has placed and sized an icon.
    static constexpr std::chrono::milliseconds settleTime{150};

    // Follows the tray of the X display `display` (as for xcb_connect; empty: $DISPLAY); with
    // none, or one that can't be opened, nothing is known and nothing changes.
    explicit LinuxTrayPanel(const std::optional<QByteArray>& display);
    ~LinuxTrayPanel() override;

    LatTrayPanelColors colors() const override;
    void setIconWindow(QWindow* window) override;
    void lookAgain() override;

    // The icon's window by its X id (0: none), for setIconWindow and for tests.
    void setIconWindowId(quint32 window);

    struct X;

private:
    std::unique_ptr<X> m_x;
};
