#pragma once

#include "Core/Settings/LatSystemHotkeys.h"
#include "Platform/DesktopShortcuts.h"

#include <QList>
#include <QString>
#include <optional>

// The desktop's global keyboard shortcuts as system hotkeys: the keys each desktop writes as
// text, read into the key codes (LatKeyNames) and modifier masks that LatShortcuts::conflicts
// compares. The platform service gives the text; the key table lives here, in one place.
struct LatDesktopHotkeys
{
    struct Keys
    {
        quint16 keyCode = 0;
        quint64 modifiers = 0; // LatModifierFlag bits

        bool operator==(const Keys&) const = default;
    };

    // Keys as a desktop writes them: "<Control><Alt>Left" (GSettings, Xfce), "Ctrl+Alt+Left"
    // (KDE; LXQt's "Control+Alt+T"), "C-A-Left" (Openbox). Super, Meta, Win and W are command;
    // Alt, Mod1 and A option; Control, Ctrl, Primary and C control; Shift and S shift. Key names
    // are X keysym names or KDE's, whatever their case; a shifted sign ("exclam", "!") is its key
    // with shift on a US layout. Nothing for a key without a code (Escape, Print, the keypad,
    // media keys), another modifier (Hyper, Mod3, KDE's keypad "Num"), or text that isn't keys.
    static std::optional<Keys> parse(const QString& keys, LatDesktopShortcut::Syntax syntax);

    static SystemHotkeyPlace place(LatDesktop desktop, LatDesktopShortcut::Page page);

    // The shortcuts whose keys have a code, numbered from 1 in the list's order; one without a
    // name is "a desktop keyboard shortcut". A shortcut listed twice counts once.
    static QList<SystemHotkey> hotkeys(const LatDesktopShortcutList& list);
    // hotkeys() of the desktop's shortcuts now (LatDesktopShortcutsService).
    static QList<SystemHotkey> current();
};
