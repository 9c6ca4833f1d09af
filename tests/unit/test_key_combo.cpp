/*
 * Checks LatKeyCombo, a key name with four modifier flags, in each of its forms: engine text such
 * as "ctrl + alt - h", a recorded key code with modifier flags, glyph and display strings,
 * equality and hashing, and a strict JSON object. everyModifierSet feeds the round-trip test every
 * flag combination on one key. describe turns an optional combo into a short string, so
 * expected-result tables stay compact and failures stay readable.
 */
#include "Core/Settings/LatKeyCombo.h"
#include "Core/Settings/LatKeyNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// All sixteen modifier sets on one key.
QList<LatKeyCombo> everyModifierSet(const QString& key)
{
    QList<LatKeyCombo> combos;
    // Bits 1, 2, 4 and 8 set ctrl, alt, cmd and shift, in the aggregate's field order; bits = 5,
    // for instance, gives ctrl and cmd.
    for (int bits = 0; bits < 16; ++bits)
        combos.append(LatKeyCombo{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), key});
    return combos;
}

std::string describe(const std::optional<LatKeyCombo>& combo)
{
    if (!combo)
        return "none";
    // Letters follow field order, then a bar and the key: ctrl and alt on h gives "CA|h", and no
    // modifiers on f5 gives "|f5".
    return QStringLiteral("%1%2%3%4|%5")
        .arg(combo->ctrl ? "C" : "")
        .arg(combo->alt ? "A" : "")
        .arg(combo->cmd ? "M" : "")
        .arg(combo->shift ? "S" : "")
        .arg(combo->key)
        .toStdString();
}

} // namespace

TEST(LatKeyCombo, EngineTextOfEveryKeyAndModifierSetReadsBack)
{
    // The written order is ctrl, cmd, alt, shift; left and right names read the same.
    const char* const left[] = {"lctrl", "lalt", "lcmd", "lshift"};
    const char* const right[] = {"rctrl", "ralt", "rcmd", "rshift"};
    for (const auto& entry : LatKeyNames::table()) {
        for (const LatKeyCombo& combo : everyModifierSet(QString::fromLatin1(entry.name))) {
            const QString text = combo.engineString();
            EXPECT_EQ(LatKeyCombo::fromEngine(text), combo) << text.toStdString();

            QStringList sided;
            // This builds a second spelling of the same combo. Each set modifier gets a left or
            // right name, chosen by its index plus the key code, and "fn" is added, which the
            // reader ignores. For code 4 with ctrl and alt this gives "rctrl+lalt+fn - h".
            const bool set[] = {combo.ctrl, combo.alt, combo.cmd, combo.shift};
            for (int i = 0; i < 4; ++i) {
                if (set[i])
                    sided << ((i + entry.code) % 2 ? left[i] : right[i]);
            }
            sided << "fn";
            // The names are joined without spaces around "+", so this also checks that those
            // spaces are optional.
            EXPECT_EQ(LatKeyCombo::fromEngine(sided.join("+") + " - " + combo.key), combo);
        }
    }

    // A combo without modifiers is written as the key alone, with no " - ".
    const std::pair<LatKeyCombo, const char*> written[] = {
        {LatKeyCombo{true, true, false, false, "h"}, "ctrl + alt - h"},
        {LatKeyCombo{false, true, true, true, "l"}, "cmd + alt + shift - l"},
        {LatKeyCombo{true, true, true, true, "tab"}, "ctrl + cmd + alt + shift - tab"},
        {LatKeyCombo{false, false, false, true, "4"}, "shift - 4"},
        {LatKeyCombo{false, false, false, false, "f5"}, "f5"},
    };
    for (const auto& [combo, text] : written)
        EXPECT_EQ(combo.engineString(), text);
}

TEST(LatKeyCombo, ReadingEngineText)
{
    // The text splits at " - " into modifiers and key. Modifier names must be lower case, while
    // the key is folded to lower case ("H" and "Ä" read as h and ä), and spaces, tabs and a
    // no-break space are trimmed. An empty part, a second " - " or an unknown modifier name
    // refuses the whole text.
    const std::pair<const char*, const char*> rows[] = {
        {"h", "|h"},
        {"ctrl - H", "C|h"},
        {"CTRL - h", "none"},
        {"Fn - a", "none"},
        {"fn - a", "|a"},
        {"fn + ctrl - f1", "C|f1"},
        {"lctrl + ralt - x", "CA|x"},
        {"shift + shift - a", "S|a"},
        {"ctrl+alt - h", "CA|h"},
        {"  ctrl  +\talt - \th  ", "CA|h"},
        {"ctrl - \u00a0H", "C|h"}, // a no-break space is trimmed
        {"ctrl - Ä", "C|ä"},
        {"ctrl - anything", "C|anything"}, // the key need not have a name
        {"ctrl+alt-h", "|ctrl+alt-h"},     // no " - ": all of it is the key
        {"a - b - c", "none"},
        {"ctrl - h - ", "none"},
        {"ctrl - ", "none"},
        {" - h", "none"},
        {"ctrl + - h", "none"},
        {"ctrl + + alt - h", "none"},
        {"control - h", "none"},
        {"", "none"},
        {"   ", "none"},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(describe(LatKeyCombo::fromEngine(QString::fromUtf8(text))), expected) << text;
    // Side names read back as the plain modifier, so writing drops the side.
    EXPECT_EQ(LatKeyCombo::fromEngine("lctrl + ralt - x")->engineString(), "ctrl + alt - x");
}

TEST(LatKeyCombo, FromARecordedKeyCode)
{
    using F = LatModifierFlag;
    // Key codes map through the name table: the test expects 4 as h, 21 as 4 and 123 as leftarrow.
    EXPECT_EQ(describe(LatKeyCombo::fromKeyCode(4, F::control | F::option)), "CA|h");
    EXPECT_EQ(describe(LatKeyCombo::fromKeyCode(21, F::command | F::shift)), "MS|4");
    // Caps lock, function, keypad and help change nothing.
    EXPECT_EQ(LatKeyCombo::fromKeyCode(123, F::option | F::capsLock | F::function | F::numericPad | F::help),
              (LatKeyCombo{false, true, false, false, "leftarrow"}));
    EXPECT_EQ(LatKeyCombo::fromKeyCode(4, LatModifierFlags::fromInt(0x1E0000)),
              (LatKeyCombo{true, true, true, true, "h"}));
    // Codes with no name in the table give nullopt even with a modifier, up to 65535, the top of
    // quint16.
    for (quint16 unnamed : {53, 52, 65, 76, 255, 65535})
        EXPECT_EQ(LatKeyCombo::fromKeyCode(unnamed, F::control), std::nullopt) << unnamed;
    for (const auto& entry : LatKeyNames::table())
        EXPECT_EQ(LatKeyCombo::fromKeyCode(entry.code, {})->key, entry.name);

    EXPECT_EQ(LatKeyCombo::modifierFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier),
              F::control | F::option | F::command | F::shift);
}

TEST(LatKeyCombo, GlyphsLabelsAndDisplay)
{
    const struct
    {
        LatKeyCombo combo;
        QStringList glyphs;
        const char* display;
        bool commandModifier;
    } rows[] = {
        {{true, true, false, false, "h"}, {"⌃", "⌥"}, "⌃⌥H", true},
        {{false, true, false, false, "leftarrow"}, {"⌥"}, "⌥←", true},
        {{false, false, true, true, "4"}, {"⇧", "⌘"}, "⇧⌘4", true},
        {{true, true, true, true, "space"}, {"⌃", "⌥", "⇧", "⌘"}, "⌃⌥⇧⌘Space", true},
        {{false, false, false, true, "f"}, {"⇧"}, "⇧F", false},
        {{false, false, false, false, "f5"}, {}, "F5", false},
        {{true, false, false, false, "pagedown"}, {"⌃"}, "⌃⇟", true},
        {{false, false, true, false, "f"}, {"⌘"}, "⌘F", true},
    };
    // Glyphs come in the order ⌃ ⌥ ⇧ ⌘ whatever the field order, and the display joins them with
    // the key label. hasCommandModifier is true in each row with ctrl, alt or cmd, and false for
    // shift alone or no modifier.
    for (const auto& row : rows) {
        EXPECT_EQ(QStringList(row.combo.modifierGlyphs()), row.glyphs) << row.display;
        EXPECT_EQ(row.combo.displayString(), QString::fromUtf8(row.display));
        EXPECT_EQ(row.combo.hasCommandModifier(), row.commandModifier) << row.display;
    }
    // keyLabel turns a named key into its symbol.
    EXPECT_EQ((LatKeyCombo{false, false, false, false, "rightbracket"}).keyLabel(), "]");
}

TEST(LatKeyCombo, EqualityAndHashingCoverEveryField)
{
    const LatKeyCombo base{true, false, true, false, "h"};
    // base inserted twice, then five combos that each differ from it in one field (key case
    // included), must make six entries.
    QSet<LatKeyCombo> set{base, base};
    for (const LatKeyCombo& other :
         {LatKeyCombo{false, false, true, false, "h"}, LatKeyCombo{true, true, true, false, "h"},
          LatKeyCombo{true, false, false, false, "h"}, LatKeyCombo{true, false, true, true, "h"},
          LatKeyCombo{true, false, true, false, "H"}}) {
        EXPECT_NE(other, base);
        set.insert(other);
    }
    EXPECT_EQ(set.size(), 6);
}

TEST(LatKeyCombo, StrictJsonForm)
{
    const LatKeyCombo combo{true, false, true, false, "leftbracket"};
    // toJson writes all five fields, false flags included.
    const QJsonObject json = combo.toJson();
    EXPECT_EQ(json,
              (QJsonObject{{"ctrl", true}, {"alt", false}, {"cmd", true}, {"shift", false}, {"key", "leftbracket"}}));
    EXPECT_EQ(LatKeyCombo::fromJson(json), combo);

    QJsonObject extra = json;
    extra.insert("note", "ignored");
    EXPECT_EQ(LatKeyCombo::fromJson(extra), combo);

    // Each field is required with its own type. Removing it, or giving a number, null, or the
    // other JSON type (a string for a flag, a Boolean for the key), refuses the object.
    for (const QString& key : json.keys()) {
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_EQ(LatKeyCombo::fromJson(missing), std::nullopt) << "without " << key.toStdString();
        for (const QJsonValue& wrong : {QJsonValue(1), QJsonValue(QJsonValue::Null),
                                        QJsonValue(key == "key" ? QJsonValue(true) : QJsonValue("true"))}) {
            QJsonObject bad = json;
            bad.insert(key, wrong);
            EXPECT_EQ(LatKeyCombo::fromJson(bad), std::nullopt) << key.toStdString();
        }
    }
    // Engine text, or an array holding the object, is not an object and is refused.
    EXPECT_EQ(LatKeyCombo::fromJson(QJsonValue("ctrl - h")), std::nullopt);
    EXPECT_EQ(LatKeyCombo::fromJson(QJsonArray{json}), std::nullopt);
}
