#pragma once

#include <QFlags>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class QJsonValue;
class QKeyEvent;

// Modifier flags of a key event, with the bit values that the system's hotkey records carry,
// so a recorded combination and a system hotkey compare directly.
enum class LatModifierFlag : quint32 {
    capsLock = 0x10000,
    shift = 0x20000,
    control = 0x40000,
    option = 0x80000,
    command = 0x100000,
    numericPad = 0x200000,
    help = 0x400000,
    function = 0x800000,
};
Q_DECLARE_FLAGS(LatModifierFlags, LatModifierFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(LatModifierFlags)

// One keyboard shortcut: up to four modifiers and one key, named by the engine's key name
// ("h", "leftarrow", "f5"; see LatKeyNames).
struct LatKeyCombo
{
    bool ctrl = false;
    bool alt = false;
    bool cmd = false;
    bool shift = false;
    QString key;

    bool operator==(const LatKeyCombo&) const = default;

    // The engine's text: the set modifiers in the order ctrl, cmd, alt, shift joined by " + ",
    // then " - " and the key; the key alone without modifiers. "ctrl + alt - h".
    QString engineString() const;

    // Reads the engine's text back. Also takes the left and right variants of the modifier
    // names ("lctrl", "ralt") and "fn", which sets nothing. Modifier names are case-sensitive;
    // the key is lower-cased. Nothing for any other text.
    static std::optional<LatKeyCombo> fromEngine(const QString& text);

    // The combination of a recorded key press: the key's name from its virtual key code, and
    // control, option, command and shift from the flags (every other flag is ignored). Nothing
    // when the code names no key.
    static std::optional<LatKeyCombo> fromKeyCode(quint16 keyCode, LatModifierFlags flags);

    // A key press here: Control, Alt, Meta (the Super key) and Shift stand for control,
    // option, command and shift.
    static std::optional<LatKeyCombo> fromKeyEvent(const QKeyEvent& event);
    static LatModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers);

    // One glyph per set modifier, in display order: "⌃", "⌥", "⇧", "⌘".
    QList<QString> modifierGlyphs() const;
    QString keyLabel() const;
    // The glyphs followed by the key's label: "⌃⌥H".
    QString displayString() const;
    // Control, option or command is set; shift alone doesn't count.
    bool hasCommandModifier() const;

    // The settings file's form: the keys "ctrl", "alt", "cmd", "shift" (booleans) and "key"
    // (a string), all required; a missing key or a value of another type is no combination.
    QJsonObject toJson() const;
    static std::optional<LatKeyCombo> fromJson(const QJsonValue& json);
};

inline size_t qHash(const LatKeyCombo& combo, size_t seed = 0)
{
    return qHashMulti(seed, combo.ctrl, combo.alt, combo.cmd, combo.shift, combo.key);
}
