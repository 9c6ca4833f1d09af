/*
 * Converts a LatKeyCombo between its forms: the engine's "mods - key" text, a recorded virtual key
 * code with modifier flags, a Qt key event, display glyphs and the settings JSON object. Key names
 * and labels come from LatKeyNames. fromKeyEvent asks it for a virtual key code, and fromKeyCode
 * turns that code back into a name through byCode(). So a key press becomes a combination only
 * when its key has a table row. The code holds no state of its own; each function is a conversion
 * of its input.
 */
#include "Core/Settings/LatKeyCombo.h"

#include "Core/Settings/LatKeyNames.h"

#include <QJsonValue>
#include <QKeyEvent>
#include <QStringList>

namespace {

// Space separators and tab, but not line breaks, as the engine's own reader trims.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Narrows the view from both ends rather than copying, so nothing is allocated until a caller
// calls toString().
QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QString LatKeyCombo::engineString() const
{
    // The text lists modifiers as ctrl, cmd, alt, shift, but fromEngine accepts them in any order,
    // so a combination survives a round trip whatever order a user typed.
    QStringList modifiers;
    if (ctrl)
        modifiers << QStringLiteral("ctrl");
    if (cmd)
        modifiers << QStringLiteral("cmd");
    if (alt)
        modifiers << QStringLiteral("alt");
    if (shift)
        modifiers << QStringLiteral("shift");
    // With no modifiers the result is the bare key, such as "f5", with no leading " - ".
    if (modifiers.isEmpty())
        return key;
    return modifiers.join(QStringLiteral(" + ")) + QStringLiteral(" - ") + key;
}

std::optional<LatKeyCombo> LatKeyCombo::fromEngine(const QString& text)
{
    // "ctrl + alt - H" splits into "ctrl + alt" and "H". Text with two or more " - " separators
    // gives three or more parts and is not one combination.
    const QStringList parts = text.split(QStringLiteral(" - "));
    if (parts.size() > 2)
        return std::nullopt;

    LatKeyCombo combo;
    // The key is always the last part; with no separator it is the whole text, so "H" alone gives
    // key "h" and no modifiers. A key that is blank after trimming is refused.
    combo.key = trimmed(parts.back()).toString().toLower();
    if (combo.key.isEmpty())
        return std::nullopt;
    if (parts.size() == 1)
        return combo;

    // Each name between '+' signs sets one flag, and a repeated name just sets it again. An empty
    // piece, as in "ctrl + - h", trims to "" and is refused like any unknown name.
    for (const QString& piece : parts.front().split(u'+')) {
        const QStringView name = trimmed(piece);
        if (name == u"ctrl" || name == u"lctrl" || name == u"rctrl")
            combo.ctrl = true;
        else if (name == u"alt" || name == u"lalt" || name == u"ralt")
            combo.alt = true;
        else if (name == u"cmd" || name == u"lcmd" || name == u"rcmd")
            combo.cmd = true;
        else if (name == u"shift" || name == u"lshift" || name == u"rshift")
            combo.shift = true;
        else if (name != u"fn")
            return std::nullopt;
    }
    return combo;
}

std::optional<LatKeyCombo> LatKeyCombo::fromKeyCode(quint16 keyCode, LatModifierFlags flags)
{
    // byCode() gives the engine name for the code. Every flag other than the four modifiers,
    // numericPad included, is dropped here.
    const auto& names = LatKeyNames::byCode();
    const auto it = names.constFind(keyCode);
    if (it == names.constEnd())
        return std::nullopt;
    return LatKeyCombo{flags.testFlag(LatModifierFlag::control), flags.testFlag(LatModifierFlag::option),
                       flags.testFlag(LatModifierFlag::command), flags.testFlag(LatModifierFlag::shift), *it};
}

std::optional<LatKeyCombo> LatKeyCombo::fromKeyEvent(const QKeyEvent& event)
{
    // keyCode picks the XKB path or the Qt-key path. No code means the key has no row, as for
    // Escape, so the press is no combination.
    const auto code = LatKeyNames::keyCode(event);
    if (!code)
        return std::nullopt;
    return fromKeyCode(*code, modifierFlags(event.modifiers()));
}

LatModifierFlags LatKeyCombo::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    LatModifierFlags flags;
    // Qt's Meta stands for command. numericPad is set as well, although fromKeyCode drops it.
    flags.setFlag(LatModifierFlag::control, modifiers.testFlag(Qt::ControlModifier));
    flags.setFlag(LatModifierFlag::option, modifiers.testFlag(Qt::AltModifier));
    flags.setFlag(LatModifierFlag::command, modifiers.testFlag(Qt::MetaModifier));
    flags.setFlag(LatModifierFlag::shift, modifiers.testFlag(Qt::ShiftModifier));
    flags.setFlag(LatModifierFlag::numericPad, modifiers.testFlag(Qt::KeypadModifier));
    return flags;
}

QList<QString> LatKeyCombo::modifierGlyphs() const
{
    QList<QString> glyphs;
    // The display order ctrl, alt, shift, cmd differs from engineString's ctrl, cmd, alt, shift.
    // "ctrl + cmd - h" shows as "⌃⌘H".
    if (ctrl)
        glyphs << QStringLiteral("⌃");
    if (alt)
        glyphs << QStringLiteral("⌥");
    if (shift)
        glyphs << QStringLiteral("⇧");
    if (cmd)
        glyphs << QStringLiteral("⌘");
    return glyphs;
}

QString LatKeyCombo::keyLabel() const { return LatKeyNames::label(key); }

QString LatKeyCombo::displayString() const { return modifierGlyphs().join(QString()) + keyLabel(); }

bool LatKeyCombo::hasCommandModifier() const { return ctrl || alt || cmd; }

QJsonObject LatKeyCombo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("ctrl"), ctrl},   {QStringLiteral("alt"), alt}, {QStringLiteral("cmd"), cmd},
        {QStringLiteral("shift"), shift}, {QStringLiteral("key"), key},
    };
}

std::optional<LatKeyCombo> LatKeyCombo::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    // Each of the four flags must be a JSON boolean. A missing flag reads as undefined and fails
    // isBool, as does a number such as 1.
    const QJsonValue values[] = {object.value(QLatin1String("ctrl")), object.value(QLatin1String("alt")),
                                 object.value(QLatin1String("cmd")), object.value(QLatin1String("shift"))};
    for (const QJsonValue& flag : values) {
        if (!flag.isBool())
            return std::nullopt;
    }
    const QJsonValue key = object.value(QLatin1String("key"));
    // Any string is taken as the key, including one LatKeyNames has no row for.
    if (!key.isString())
        return std::nullopt;
    return LatKeyCombo{values[0].toBool(), values[1].toBool(), values[2].toBool(), values[3].toBool(), key.toString()};
}
