#pragma once

#include "Core/Settings/LatShortcuts.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Who has a system hotkey, which says where the user changes it: macOS's preference domain,
// or one of the Linux desktops (Xfce's window manager keys apart from its application
// shortcuts; GNOME's and MATE's keys that their keyboard settings don't list apart from those
// they do; `desktop` for one that can't be named).
enum class SystemHotkeyPlace {
    macOS,
    gnome,
    gnomeUnlisted,
    kdePlasma,
    xfceCommands,
    xfceWindowManager,
    openbox,
    cinnamon,
    mate,
    mateUnlisted,
    lxqt,
    desktop,
};

// One keyboard shortcut of the system that is switched on: its number among the system's
// symbolic hotkeys (a running number for a desktop's), the name shown to the user, the
// virtual key code of its key, its modifier mask as the system stores it (the LatModifierFlag
// bits; other bits, such as the function flag, may be set too), and who has it.
struct SystemHotkey
{
    int id = 0;
    QString name;
    quint16 keyCode = 0;
    quint64 modifiers = 0;
    SystemHotkeyPlace place = SystemHotkeyPlace::macOS;

    bool operator==(const SystemHotkey&) const = default;
};

// The system's keyboard shortcuts that are on, read afresh at every call: where the preference
// domain "com.apple.symbolichotkeys" exists, its hotkeys with the well-known defaults filled in
// for the numbers the domain doesn't mention; elsewhere the desktop's own shortcuts
// (LatDesktopHotkeys).
struct SystemHotkeys
{
    // Symbolic hotkey number → name. Numbers without a row are "a macOS keyboard shortcut".
    static const QHash<int, QString>& names();
    // The hotkeys the system has on out of the box, in their fixed order.
    static const QList<SystemHotkey>& builtInDefaults();

    // parse() of the domain's "AppleSymbolicHotKeys" dictionary; the defaults alone when the
    // domain or the key is missing or isn't a dictionary.
    static QList<SystemHotkey> current();

    // The enabled hotkeys of the dictionary (number → record), then the defaults for every
    // number it doesn't mention with a record, sorted by number (stable). A record that the
    // domain switches off or that can't be read hides its default too.
    static QList<SystemHotkey> parse(const std::optional<QJsonObject>& dictionary);

    // What the shortcut editor says of a clash with the system hotkey `name`: who uses it and
    // where the user can change it (nowhere, for a key the desktop's settings don't list).
    static QString conflictText(const QString& name, SystemHotkeyPlace place);
};

// A clash of a recorded combination: another binding of the application (changeable for a
// catalogue action, fixed for a workspace binding), or a hotkey of the system (only named).
class LatShortcuts::Conflict
{
public:
    enum class Kind { lattimo, system };

    static Conflict lattimo(QString id, QString title, bool changeable)
    {
        Conflict conflict(Kind::lattimo);
        conflict.m_id = std::move(id);
        conflict.m_title = std::move(title);
        conflict.m_changeable = changeable;
        return conflict;
    }
    static Conflict system(QString name, SystemHotkeyPlace place = SystemHotkeyPlace::macOS)
    {
        Conflict conflict(Kind::system);
        conflict.m_name = std::move(name);
        conflict.m_place = place;
        return conflict;
    }

    Kind kind() const { return m_kind; }
    // The application's binding.
    const QString& id() const { return m_id; }
    const QString& title() const { return m_title; }
    bool changeable() const { return m_changeable; }
    // The system hotkey's name and who has it.
    const QString& name() const { return m_name; }
    SystemHotkeyPlace place() const { return m_place; }

    // The payload of the other case is always empty (the place stays macOS), so comparing
    // every field compares the case and its payload.
    bool operator==(const Conflict&) const = default;

private:
    explicit Conflict(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    QString m_id;
    QString m_title;
    bool m_changeable = false;
    QString m_name;
    SystemHotkeyPlace m_place = SystemHotkeyPlace::macOS;
};
