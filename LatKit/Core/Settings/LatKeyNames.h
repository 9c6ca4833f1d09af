#pragma once

#include <QHash>
#include <QString>
#include <Qt>
#include <optional>
#include <span>

class QKeyEvent;

// The engine's key names and the virtual key codes of the keys they name. The codes are the
// Mac keyboard's virtual key codes (physical positions on the US layout), because the system
// hotkeys that a combination is checked against are recorded in that code space. Keys without
// a row (escape, the keypad, the modifiers themselves) can't be part of a combination.
struct LatKeyNames
{
    struct Entry
    {
        const char* name;
        quint16 code;
    };

    // The 81 rows, in their fixed order.
    static std::span<const Entry> table();

    // Lookups built once from the table; on a repeated code or name the first row wins.
    static const QHash<quint16, QString>& byCode();
    static const QHash<QString, quint16>& byName();

    // The text shown for a key name: arrows, punctuation and the special keys as their signs,
    // "Space" for the space bar, every other name upper-cased ("a" → "A", "f12" → "F12").
    static QString label(const QString& keyName);

    // True for "f" followed by a decimal integer (sign allowed, no range check): "f5", "f21".
    // Such a key may stand without a modifier.
    static bool isFunctionKey(const QString& keyName);

    // The virtual key code of a key press here. On X11 and Wayland the event's scan code is an
    // XKB keycode, which names the physical key whatever the layout; elsewhere (and for events
    // without a scan code) the Qt key is read as on a US layout.
    static std::optional<quint16> keyCode(const QKeyEvent& event);
    static std::optional<quint16> keyCodeForXkbKeycode(quint32 xkbKeycode);
    static std::optional<quint16> keyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
};
