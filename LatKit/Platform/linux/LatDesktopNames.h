#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The names a desktop's own settings give its keyboard shortcuts, for the sources that keep only
// an id or a command: what the user finds in those settings, in the user's language where the
// desktop's translations are installed.
struct LatDesktopNames
{
    // An id in words, when nothing better is known: "switch-to-workspace-left" → "Switch to
    // workspace left", "show_desktop" → "Show desktop".
    static QString fromId(const QString& id);

    // `text` translated through a gettext domain of the desktop (with a message context such as
    // GNOME's "keybinding" where given); the text itself where the domain has no translation.
    static QString translated(const QByteArray& domain, const QByteArray& text, const QByteArray& context = {});

    // An Xfce window manager action ("left_workspace_key") as the window manager's keyboard
    // settings show it ("Left workspace"), translated through libxfce4ui, which holds that list;
    // an action the list doesn't have in words, without "_key" ("move_window_left_key" → "Move
    // window left").
    static QString xfwm4Action(const QString& action);

    // An Xfce application shortcut's command by the application it starts: for
    // "exo-open --launch TerminalEmulator" (and WebBrowser, MailReader, FileManager) the
    // preferred application of Xfce's helpers.rc by its helper's name, else the kind in words
    // ("Terminal Emulator", translated as Xfce's settings do); for a program with a desktop
    // entry of its own name ("xfce4-terminal", "thunar --daemon") that entry's Name; else the
    // command as written.
    static QString xfceCommand(const QString& command);

    // The localised Name of the desktop entry `desktopId` in the applications folders
    // (XDG_DATA_HOME, then XDG_DATA_DIRS); empty when there is none.
    static QString applicationName(const QString& desktopId);

    // XDG_DATA_HOME (default ~/.local/share), then each of XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share); only absolute paths.
    static QStringList dataFolders();
    // XDG_DATA_DIRS alone, as GLib's system data folders.
    static QStringList systemDataFolders();

    // What tells that a file or folder changed: its modification time, size and inode. A time
    // within the last two seconds doesn't tell (time stamps move in steps of a few
    // milliseconds, so a second change may keep the time of the first): such a stamp is the
    // same as no other. Two stamps of a missing file are the same.
    struct Stamp
    {
        bool exists = false;
        bool folder = false;
        bool settled = false;
        qint64 modified = 0; // nanoseconds since the epoch
        qint64 size = 0;
        quint64 inode = 0;

        bool same(const Stamp& other) const;
    };
    static Stamp stampOf(const QString& path);

    // The lookups of one read (xfceCommand, applicationName): while a Batch lives on this
    // thread, each folder is looked at once. The desktop entries and helper files found, and the
    // names found missing, are kept for the process and taken again while their folder (and,
    // for a file found, the file) keeps its stamp; a file a folder gains or loses shows at the
    // next Batch. Without a Batch each lookup looks at the folder.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};
