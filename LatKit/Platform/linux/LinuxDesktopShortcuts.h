#pragma once

#include "Platform/DesktopShortcuts.h"
#include "Platform/linux/LatKdeServiceShortcuts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class LatGSettingsShortcuts;

// The desktop's global keyboard shortcuts on this machine. The desktop is named by
// XDG_CURRENT_DESKTOP (a colon-separated list, the first entry that names a known desktop
// wins, case-insensitively), else XDG_SESSION_DESKTOP, else DESKTOP_SESSION; each desktop has
// one source, read only where it exists:
// - GNOME and its family (ubuntu, Budgie, Unity, Pantheon), Cinnamon, MATE: GSettings
//   (LatGSettingsShortcuts), only the schemas that are installed.
// - KDE Plasma: kglobalshortcutsrc in the config folders (XDG_CONFIG_DIRS below
//   XDG_CONFIG_HOME, the user's entries over the system's), over the default keys that the
//   applications' desktop entries declare (LatKdeServiceShortcuts), where Plasma 6 keeps them.
// - Xfce: the xfconf channel file xfce4-keyboard-shortcuts.xml, each section (application
//   shortcuts, window manager) from the user's copy where it has it, else the system's.
// - Openbox, and LXDE that runs it: the user's rc.xml (lxde-rc.xml), else the system's
//   openbox/rc.xml.
// - LXQt: its global keys daemon's lxqt/globalkeyshortcuts.conf, the user's alone once it exists,
//   else the system's; and, where the session's window manager is Openbox, Openbox's keys as
//   for an Openbox session (lxqt-session starts it without a file of its own), on the window
//   manager's page.
// Files are read through LatRegularFile (at most maxFileBytes) at every call, except the
// applications' entries, which LatKdeServiceShortcuts keeps while their folders don't change;
// another desktop (or none) gives no shortcuts.
class LinuxDesktopShortcuts final : public LatDesktopShortcutsService
{
public:
    enum class Source { none, gnome, cinnamon, mate, kde, xfce, openbox, lxqt };
    struct Session
    {
        LatDesktop desktop = LatDesktop::none;
        Source source = Source::none;
        QString openboxFile; // the user's rc.xml under this session's name

        bool operator==(const Session&) const = default;
    };

    static constexpr qint64 maxFileBytes = 1024 * 1024;

    LinuxDesktopShortcuts();
    ~LinuxDesktopShortcuts() override;

    LatDesktopShortcutList current() const override;

    // The session a desktop list names ("ubuntu:GNOME", "KDE", "X-Cinnamon", …).
    static Session sessionFor(const QString& desktops);
    // The session of this process's environment.
    static Session currentSession();

    // The readers of each desktop's own format, over the files' bytes.
    // kglobalshortcutsrc: the files from the lowest priority to the highest; an entry of a
    // later file replaces the same entry of an earlier one. `services` are the applications
    // whose entries declare default keys: Plasma 6's "[services][<id>]" group changes them key
    // by key ("none" takes one away); Plasma 5's own "[<id>]" group, which writes out every
    // key, replaces them; without either they count as declared.
    static QList<LatDesktopShortcut> parseKde(const QList<QByteArray>& files,
                                              const QList<LatKdeServiceShortcuts::Service>& services = {});
    // The xfconf channel: the files from the highest priority to the lowest. Each of the
    // sections "commands" and "xfwm4" comes from the first file that has it, and from its
    // "custom" set where there is one, else its "default" set. A window manager action is named
    // by its label in Xfce's settings, a command by the application it starts
    // (LatDesktopNames).
    static QList<LatDesktopShortcut> parseXfce(const QList<QByteArray>& channels);
    // Nothing for a document that isn't well-formed XML, which Openbox passes over too.
    static std::optional<QList<LatDesktopShortcut>> parseOpenbox(const QByteArray& rc);
    // globalkeyshortcuts.conf (QSettings' INI format), the files the daemon reads in its order:
    // each "[Control%2BAlt%2BT.<n>]" section that is enabled and runs something (a command, a
    // D-Bus method, a client's action), named by its Comment, else by what it runs.
    static QList<LatDesktopShortcut> parseLxqt(const QList<QByteArray>& files);
    // Whether LXQt's session.conf files (the most important first) name Openbox as the window
    // manager: the first "window_manager" decides; Openbox when none names one.
    static bool lxqtRunsOpenbox(const QList<QByteArray>& sessionFiles);

    // The config folders, the most important first: XDG_CONFIG_HOME (default ~/.config), then
    // each of XDG_CONFIG_DIRS (default /etc/xdg).
    static QStringList configFolders();

private:
    // Made at the first read of a desktop kept in GSettings.
    mutable std::unique_ptr<LatGSettingsShortcuts> m_gsettings;
    // The applications' declared keys, kept between reads (made at the first KDE read).
    mutable std::unique_ptr<LatKdeServiceShortcuts> m_kdeServices;
};
