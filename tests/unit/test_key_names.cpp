/*
 * Checks LatKeyNames from several sides: the exact order and contents of its name/code table and
 * the two lookup maps built from it, the display labels, the function-key name rule, and how XKB
 * keycodes and Qt keys resolve to table codes. allNames turns the table into a set, so the
 * reachability tests can demand that scanning every keycode or Qt key finds each name and nothing
 * else. LatKeyCombo::fromKeyEvent is checked through the engine string it builds, and the last
 * test ties single physical keys to kernel input-event names.
 */
#include "Core/Settings/LatKeyCombo.h"
#include "Core/Settings/LatKeyNames.h"

#include <QKeyEvent>
#include <QSet>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace {

QSet<QString> allNames()
{
    QSet<QString> names;
    for (const auto& entry : LatKeyNames::table())
        names.insert(QString::fromLatin1(entry.name));
    return names;
}

} // namespace

TEST(LatKeyNames, TableOfNamesAndKeyCodes)
{
    // clang-format off
    const std::pair<const char*, int> expected[] = {
        {"a", 0}, {"s", 1}, {"d", 2}, {"f", 3}, {"h", 4}, {"g", 5}, {"z", 6}, {"x", 7}, {"c", 8}, {"v", 9},
        {"section", 10}, {"b", 11}, {"q", 12}, {"w", 13}, {"e", 14}, {"r", 15}, {"y", 16}, {"t", 17},
        {"1", 18}, {"2", 19}, {"3", 20}, {"4", 21}, {"6", 22}, {"5", 23}, {"equal", 24}, {"9", 25}, {"7", 26},
        {"minus", 27}, {"8", 28}, {"0", 29}, {"rightbracket", 30}, {"o", 31}, {"u", 32}, {"leftbracket", 33},
        {"i", 34}, {"p", 35}, {"l", 37}, {"j", 38}, {"quote", 39}, {"k", 40}, {"semicolon", 41},
        {"backslash", 42}, {"comma", 43}, {"slash", 44}, {"n", 45}, {"m", 46}, {"period", 47}, {"grave", 50},
        {"return", 36}, {"tab", 48}, {"space", 49}, {"delete", 51}, {"f1", 122}, {"f2", 120}, {"f3", 99},
        {"f4", 118}, {"f5", 96}, {"f6", 97}, {"f7", 98}, {"f8", 100}, {"f9", 101}, {"f10", 109}, {"f11", 103},
        {"f12", 111}, {"f13", 105}, {"f14", 107}, {"f15", 113}, {"f16", 106}, {"f17", 64}, {"f18", 79},
        {"f19", 80}, {"f20", 90}, {"home", 115}, {"end", 119}, {"pageup", 116}, {"pagedown", 121},
        {"forwarddelete", 117}, {"leftarrow", 123}, {"rightarrow", 124}, {"downarrow", 125}, {"uparrow", 126},
    };
    // clang-format on
    const auto table = LatKeyNames::table();
    // Sizes must match before the loop reads expected[i]; ASSERT ends the test so a longer table
    // can't index past the array.
    ASSERT_EQ(table.size(), std::size(expected));
    // Position matters, not just membership: return (36) follows grave (50), so a table sorted by
    // code would fail here.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, expected[i].first);
        EXPECT_EQ(table[i].code, expected[i].second) << expected[i].first;
        // 0xFFFF is returned only for a missing name and matches no expected code, so an absent
        // name fails rather than passing by chance.
        EXPECT_EQ(LatKeyNames::byName().value(expected[i].first, 0xFFFF), expected[i].second);
        EXPECT_EQ(LatKeyNames::byCode().value(quint16(expected[i].second)), expected[i].first);
    }
    // 81 in both maps, the table's own length, shows that no name and no code is shared; a
    // duplicate would shrink one map.
    EXPECT_EQ(LatKeyNames::byName().size(), 81);
    EXPECT_EQ(LatKeyNames::byCode().size(), 81);
    // Code 53 sits among used codes yet has no entry, and its name has none either.
    EXPECT_FALSE(LatKeyNames::byCode().contains(53)); // escape
    EXPECT_FALSE(LatKeyNames::byName().contains("escape"));
}

TEST(LatKeyNames, Labels)
{
    // Lookup is case-sensitive: only lowercase names get a glyph, so "Space" is just upper-cased.
    // Upper-casing is Unicode-aware, turning the one letter ß into the two letters SS.
    const std::pair<const char*, const char*> rows[] = {
        {"leftarrow", "←"},
        {"rightarrow", "→"},
        {"uparrow", "↑"},
        {"downarrow", "↓"},
        {"leftbracket", "["},
        {"rightbracket", "]"},
        {"equal", "="},
        {"minus", "-"},
        {"quote", "'"},
        {"semicolon", ";"},
        {"backslash", "\\"},
        {"comma", ","},
        {"slash", "/"},
        {"period", "."},
        {"grave", "`"},
        {"section", "§"},
        {"return", "↩"},
        {"tab", "⇥"},
        {"space", "Space"},
        {"delete", "⌫"},
        {"forwarddelete", "⌦"},
        {"home", "↖"},
        {"end", "↘"},
        {"pageup", "⇞"},
        {"pagedown", "⇟"},
        // Every other name upper-cased, whether in the table or not.
        {"a", "A"},
        {"f12", "F12"},
        {"f20", "F20"},
        {"1", "1"},
        {"escape", "ESCAPE"},
        {"ß", "SS"},
        {"", ""},
        {"Space", "SPACE"},
    };
    for (const auto& [name, label] : rows)
        EXPECT_EQ(LatKeyNames::label(QString::fromUtf8(name)), QString::fromUtf8(label)) << name;
}

TEST(LatKeyNames, FunctionKeys)
{
    // Accepted: a lowercase f, then an integer with an optional leading + or - and leading zeros,
    // even f0 and f21, which lie beyond the table's f20. Rejected: a capital F, spaces, trailing
    // letters, a bare or doubled sign, a 20-digit number and non-ASCII digits.
    const std::pair<const char*, bool> rows[] = {
        {"f1", true},       {"f5", true},   {"f21", true},  {"f0", true},    {"f05", true},
        {"f+5", true},      {"f-1", true},  {"f", false},   {"fn", false},   {"F5", false},
        {"f5a", false},     {"f 5", false}, {"f5 ", false}, {"f+", false},   {"f-", false},
        {"ff", false},      {"", false},    {"5", false},   {"f+-5", false}, {"f99999999999999999999", false},
        {"f\u0663", false}, // an Arabic-Indic three
    };
    for (const auto& [name, isFunction] : rows)
        EXPECT_EQ(LatKeyNames::isFunctionKey(QString::fromUtf8(name)), isFunction) << name;
}

TEST(LatKeyNames, KeyPressesHereFindTheirKeyCodes)
{
    // Physical keys (XKB keycodes): every named key is reachable, escape and the keypad aren't.
    QSet<QString> physical;
    // Codes from 0 to 299 cover every keycode the expectations below use; codes that don't match
    // give nullopt and are skipped.
    for (quint32 keycode = 0; keycode < 300; ++keycode) {
        if (const auto code = LatKeyNames::keyCodeForXkbKeycode(keycode))
            physical.insert(LatKeyNames::byCode().value(*code));
    }
    EXPECT_EQ(physical, allNames());
    // Each argument is a kernel input-event code plus 8: 35 + 8 = 43 resolves to h, table code 4.
    EXPECT_EQ(LatKeyNames::keyCodeForXkbKeycode(35 + 8), 4);            // h
    EXPECT_EQ(LatKeyNames::keyCodeForXkbKeycode(41 + 8), 50);           // the key left of 1
    EXPECT_EQ(LatKeyNames::keyCodeForXkbKeycode(86 + 8), 10);           // the extra ISO key
    EXPECT_EQ(LatKeyNames::keyCodeForXkbKeycode(1 + 8), std::nullopt);  // escape
    EXPECT_EQ(LatKeyNames::keyCodeForXkbKeycode(79 + 8), std::nullopt); // keypad 1

    // Qt keys, read as on a US layout: every named key is reachable too.
    QSet<QString> typed;
    QList<int> keys;
    for (int key = 0x20; key <= 0xff; ++key)
        keys << key;
    // Qt numbers its non-character keys upward from Key_Escape, so these 256 values take in the
    // arrows, Home, End, paging and the F keys, alongside Latin-1 0x20 to 0xff.
    for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0xff; ++key)
        keys << key;
    for (int key : keys) {
        if (const auto code = LatKeyNames::keyCodeForQtKey(key, Qt::NoModifier))
            typed.insert(LatKeyNames::byCode().value(*code));
    }
    EXPECT_EQ(typed, allNames());

    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<quint16> code;
    } rows[] = {
        {Qt::Key_H, Qt::NoModifier, 4},
        {Qt::Key_Exclam, Qt::ShiftModifier, 18},    // shift+1
        {Qt::Key_BraceLeft, Qt::ShiftModifier, 33}, // shift+[
        {Qt::Key_Question, Qt::ShiftModifier, 44},  // shift+/
        {Qt::Key_Backtab, Qt::ShiftModifier, 48},   // shift+tab
        {Qt::Key_Backspace, Qt::NoModifier, 51},
        {Qt::Key_Delete, Qt::NoModifier, 117},
        {Qt::Key_Escape, Qt::NoModifier, std::nullopt},
        {Qt::Key_5, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Plus, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Enter, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Control, Qt::ControlModifier, std::nullopt},
        {Qt::Key_F21, Qt::NoModifier, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LatKeyNames::keyCodeForQtKey(row.key, row.modifiers), row.code) << std::hex << row.key;
}

TEST(LatKeyNames, ARecordedKeyEventBecomesACombination)
{
    // The engine string lists the modifiers joined by " + ", then " - " and the key name; Meta is
    // spelled cmd. Dollar with Shift keeps shift but records the base key 4. KeypadModifier on an
    // arrow is dropped rather than rejecting the key, and Ctrl+Escape yields no combination, since
    // escape has no code.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* engine; // null: no combination
    } rows[] = {
        {Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, "ctrl + alt - h"},
        {Qt::Key_Left, Qt::MetaModifier | Qt::AltModifier | Qt::KeypadModifier, "cmd + alt - leftarrow"},
        {Qt::Key_Dollar, Qt::MetaModifier | Qt::ShiftModifier, "cmd + shift - 4"},
        {Qt::Key_F5, Qt::NoModifier, "f5"},
        {Qt::Key_Escape, Qt::ControlModifier, nullptr},
    };
    for (const auto& row : rows) {
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
        const auto combo = LatKeyCombo::fromKeyEvent(event);
        // Both sides fall back to "none", so a missing combination and a null expectation compare
        // equal.
        EXPECT_EQ(combo ? combo->engineString().toStdString() : "none", row.engine ? row.engine : "none");
    }
}

// The physical keys by the kernel's own names for them (input-event codes, XKB keycode minus
// 8), an independent reading of which key is which: neighbours swapped in the table ("[" and
// "]") still reach every name, so only this tells them apart.
TEST(LatKeyNames, PhysicalKeysAreTheKernelsKeys)
{
    const std::pair<int, const char*> keys[] = {
        {KEY_MINUS, "minus"},
        {KEY_EQUAL, "equal"},
        {KEY_BACKSPACE, "delete"},
        {KEY_TAB, "tab"},
        {KEY_LEFTBRACE, "leftbracket"},
        {KEY_RIGHTBRACE, "rightbracket"},
        {KEY_ENTER, "return"},
        {KEY_SEMICOLON, "semicolon"},
        {KEY_APOSTROPHE, "quote"},
        {KEY_GRAVE, "grave"},
        {KEY_BACKSLASH, "backslash"},
        {KEY_COMMA, "comma"},
        {KEY_DOT, "period"},
        {KEY_SLASH, "slash"},
        {KEY_SPACE, "space"},
        {KEY_102ND, "section"},
        {KEY_HOME, "home"},
        {KEY_END, "end"},
        {KEY_PAGEUP, "pageup"},
        {KEY_PAGEDOWN, "pagedown"},
        {KEY_DELETE, "forwarddelete"},
        {KEY_UP, "uparrow"},
        {KEY_DOWN, "downarrow"},
        {KEY_LEFT, "leftarrow"},
        {KEY_RIGHT, "rightarrow"},
        {KEY_1, "1"},
        {KEY_0, "0"},
        {KEY_Q, "q"},
        {KEY_P, "p"},
        {KEY_A, "a"},
        {KEY_L, "l"},
        {KEY_Z, "z"},
        {KEY_M, "m"},
        {KEY_F1, "f1"},
        {KEY_F10, "f10"},
        {KEY_F11, "f11"},
        {KEY_F12, "f12"},
        {KEY_F13, "f13"},
        {KEY_F20, "f20"},
    };
    for (const auto& [input, name] : keys) {
        const auto code = LatKeyNames::keyCodeForXkbKeycode(quint32(input) + 8);
        // ASSERT ends the test before *code could dereference an empty optional.
        ASSERT_TRUE(code.has_value()) << name;
        EXPECT_EQ(LatKeyNames::byCode().value(*code), QString::fromUtf8(name)) << input;
    }
}
