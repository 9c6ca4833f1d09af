/*
 * Maps between the engine's key names, the virtual key codes in kTable, display labels and this
 * platform's key events. A key press is read one of two ways. On xcb and Wayland it goes through
 * its XKB keycode and the physical-key table, which finds the name whatever the layout; otherwise
 * it goes through the Qt key, read as on a US layout. Both paths end in codeForName, which looks
 * the name up in byName(), so a key counts only when kTable has its name. The two hash lookups are
 * built on first call and then shared for the process's life.
 */
#include "Core/Settings/LatKeyNames.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// clang-format off
constexpr LatKeyNames::Entry kTable[] = {
    {"a", 0},          {"s", 1},           {"d", 2},          {"f", 3},           {"h", 4},
    {"g", 5},          {"z", 6},           {"x", 7},          {"c", 8},           {"v", 9},
    {"section", 10},   {"b", 11},          {"q", 12},         {"w", 13},          {"e", 14},
    {"r", 15},         {"y", 16},          {"t", 17},         {"1", 18},          {"2", 19},
    {"3", 20},         {"4", 21},          {"6", 22},         {"5", 23},          {"equal", 24},
    {"9", 25},         {"7", 26},          {"minus", 27},     {"8", 28},          {"0", 29},
    {"rightbracket", 30}, {"o", 31},       {"u", 32},         {"leftbracket", 33}, {"i", 34},
    {"p", 35},         {"l", 37},          {"j", 38},         {"quote", 39},      {"k", 40},
    {"semicolon", 41}, {"backslash", 42},  {"comma", 43},     {"slash", 44},      {"n", 45},
    {"m", 46},         {"period", 47},     {"grave", 50},     {"return", 36},     {"tab", 48},
    {"space", 49},     {"delete", 51},     {"f1", 122},       {"f2", 120},        {"f3", 99},
    {"f4", 118},       {"f5", 96},         {"f6", 97},        {"f7", 98},         {"f8", 100},
    {"f9", 101},       {"f10", 109},       {"f11", 103},      {"f12", 111},       {"f13", 105},
    {"f14", 107},      {"f15", 113},       {"f16", 106},      {"f17", 64},        {"f18", 79},
    {"f19", 80},       {"f20", 90},        {"home", 115},     {"end", 119},       {"pageup", 116},
    {"pagedown", 121}, {"forwarddelete", 117}, {"leftarrow", 123}, {"rightarrow", 124},
    {"downarrow", 125}, {"uparrow", 126},
};
// clang-format on
static_assert(std::size(kTable) == 81);

// A key name and the text label() shows for it in place of the upper-cased name.
struct Label
{
    const char* name;
    const char* label;
};

// clang-format off
constexpr Label kLabels[] = {
    {"leftarrow", "←"},     {"rightarrow", "→"}, {"uparrow", "↑"},     {"downarrow", "↓"},
    {"leftbracket", "["},   {"rightbracket", "]"}, {"equal", "="},     {"minus", "-"},
    {"quote", "'"},         {"semicolon", ";"},  {"backslash", "\\"},  {"comma", ","},
    {"slash", "/"},         {"period", "."},     {"grave", "`"},       {"section", "§"},
    {"return", "↩"},        {"tab", "⇥"},        {"space", "Space"},   {"delete", "⌫"},
    {"forwarddelete", "⌦"}, {"home", "↖"},       {"end", "↘"},         {"pageup", "⇞"},
    {"pagedown", "⇟"},
};
// clang-format on

// Linux input-event codes of the physical keys that have a name; an XKB keycode is the
// input-event code plus 8.
struct PhysicalKey
{
    quint32 inputCode;
    const char* name;
};

// clang-format off
constexpr PhysicalKey kPhysicalKeys[] = {
    {2, "1"},   {3, "2"},   {4, "3"},   {5, "4"},   {6, "5"},   {7, "6"},   {8, "7"},
    {9, "8"},   {10, "9"},  {11, "0"},  {12, "minus"}, {13, "equal"}, {14, "delete"},
    {15, "tab"}, {16, "q"}, {17, "w"},  {18, "e"},  {19, "r"},  {20, "t"},  {21, "y"},
    {22, "u"},  {23, "i"},  {24, "o"},  {25, "p"},  {26, "leftbracket"}, {27, "rightbracket"},
    {28, "return"}, {30, "a"}, {31, "s"}, {32, "d"}, {33, "f"}, {34, "g"}, {35, "h"},
    {36, "j"},  {37, "k"},  {38, "l"},  {39, "semicolon"}, {40, "quote"}, {41, "grave"},
    {43, "backslash"}, {44, "z"}, {45, "x"}, {46, "c"}, {47, "v"}, {48, "b"}, {49, "n"},
    {50, "m"},  {51, "comma"}, {52, "period"}, {53, "slash"}, {57, "space"},
    {59, "f1"}, {60, "f2"}, {61, "f3"}, {62, "f4"}, {63, "f5"}, {64, "f6"}, {65, "f7"},
    {66, "f8"}, {67, "f9"}, {68, "f10"}, {86, "section"}, {87, "f11"}, {88, "f12"},
    {102, "home"}, {103, "uparrow"}, {104, "pageup"}, {105, "leftarrow"}, {106, "rightarrow"},
    {107, "end"}, {108, "downarrow"}, {109, "pagedown"}, {111, "forwarddelete"},
    {183, "f13"}, {184, "f14"}, {185, "f15"}, {186, "f16"}, {187, "f17"}, {188, "f18"},
    {189, "f19"}, {190, "f20"},
};
// clang-format on

// The name of a Qt key, read as on a US layout: with shift held, Qt reports the shifted sign
// ("!" for 1), which still names the key it is on.
const char* nameForQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                              "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // The letters are contiguous in Qt's key values, so the offset picks the name: Key_H minus
        // Key_A is 7, which gives "h".
        return letters[key - Qt::Key_A];
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        return digits[key - Qt::Key_0];
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F20) {
        static const char* const functions[] = {"f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10",
                                                "f11", "f12", "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20"};
        return functions[key - Qt::Key_F1];
    }
    // Shifted signs map back to their unshifted key on a US layout, so shift+1 reported as
    // Key_Exclam still names "1". Backtab, which Qt reports for shift+tab, names "tab".
    switch (key) {
    case Qt::Key_Exclam: return "1";
    case Qt::Key_At: return "2";
    case Qt::Key_NumberSign: return "3";
    case Qt::Key_Dollar: return "4";
    case Qt::Key_Percent: return "5";
    case Qt::Key_AsciiCircum: return "6";
    case Qt::Key_Ampersand: return "7";
    case Qt::Key_Asterisk: return "8";
    case Qt::Key_ParenLeft: return "9";
    case Qt::Key_ParenRight: return "0";
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return "minus";
    case Qt::Key_Equal:
    case Qt::Key_Plus: return "equal";
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return "leftbracket";
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return "rightbracket";
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return "backslash";
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return "semicolon";
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return "quote";
    case Qt::Key_Comma:
    case Qt::Key_Less: return "comma";
    case Qt::Key_Period:
    case Qt::Key_Greater: return "period";
    case Qt::Key_Slash:
    case Qt::Key_Question: return "slash";
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return "grave";
    case Qt::Key_section:
    case Qt::Key_plusminus: return "section";
    case Qt::Key_Return: return "return";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "tab";
    case Qt::Key_Space: return "space";
    case Qt::Key_Backspace: return "delete";
    case Qt::Key_Delete: return "forwarddelete";
    case Qt::Key_Home: return "home";
    case Qt::Key_End: return "end";
    case Qt::Key_PageUp: return "pageup";
    case Qt::Key_PageDown: return "pagedown";
    case Qt::Key_Left: return "leftarrow";
    case Qt::Key_Right: return "rightarrow";
    case Qt::Key_Up: return "uparrow";
    case Qt::Key_Down: return "downarrow";
    // Every other Qt key, such as Escape, Print or the media keys, gives null, which codeForName
    // turns into nothing.
    default: return nullptr;
    }
}

std::optional<quint16> codeForName(const char* name)
{
    // Null comes from nameForQtKey for an unnamed key, and from no other caller here.
    if (!name)
        return std::nullopt;
    const auto& names = LatKeyNames::byName();
    // Both key paths funnel through byName(), so a name in kPhysicalKeys or nameForQtKey counts
    // only if kTable lists it.
    const auto it = names.constFind(QString::fromLatin1(name));
    if (it == names.constEnd())
        return std::nullopt;
    return *it;
}

bool platformGivesXkbKeycodes()
{
    const QString platform = QGuiApplication::platformName();
    // Only these platform plugins are taken to report XKB keycodes as the native scan code; any
    // other platform uses the Qt key.
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

std::span<const LatKeyNames::Entry> LatKeyNames::table() { return kTable; }

const QHash<quint16, QString>& LatKeyNames::byCode()
{
    // A function-local static is initialised once, even with concurrent first calls, and the
    // reference stays valid for the program's life.
    static const QHash<quint16, QString> lookup = [] {
        QHash<quint16, QString> built;
        for (const Entry& entry : kTable) {
            // Checking before inserting keeps the first row for a repeated code, whereas insert
            // alone would let the last one win.
            if (!built.contains(entry.code))
                built.insert(entry.code, QString::fromLatin1(entry.name));
        }
        return built;
    }();
    return lookup;
}

const QHash<QString, quint16>& LatKeyNames::byName()
{
    static const QHash<QString, quint16> lookup = [] {
        QHash<QString, quint16> built;
        for (const Entry& entry : kTable) {
            const QString name = QString::fromLatin1(entry.name);
            if (!built.contains(name))
                built.insert(name, entry.code);
        }
        return built;
    }();
    return lookup;
}

QString LatKeyNames::label(const QString& keyName)
{
    // A linear scan over the 25 label rows; names not listed, such as letters and function keys,
    // fall through to upper-casing.
    for (const Label& row : kLabels) {
        if (keyName == QLatin1String(row.name))
            return QString::fromUtf8(row.label);
    }
    return keyName.toUpper();
}

bool LatKeyNames::isFunctionKey(const QString& keyName)
{
    // "f" alone is refused, and a size of at least 2 guarantees that the tail read below has at
    // least one character.
    if (keyName.size() < 2 || keyName.front() != u'f')
        return false;
    // The rest must be a whole decimal number that fits 64 bits; no spaces, one optional sign.
    QStringView digits = QStringView(keyName).mid(1);
    if (digits.front() == u'+' || digits.front() == u'-')
        digits = digits.mid(1);
    if (digits.isEmpty())
        return false;
    // Only digits may follow the optional sign, so "f5x", "f 5" and "f+-5" are refused before any
    // number conversion.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    bool fits = false;
    // The whole tail, sign included, is converted only to learn whether it fits 64 bits.
    // "f9223372036854775808" passes the digit check but sets fits to false.
    const qint64 number = QStringView(keyName).mid(1).toLongLong(&fits, 10);
    Q_UNUSED(number);
    return fits;
}

std::optional<quint16> LatKeyNames::keyCode(const QKeyEvent& event)
{
    // A scan code of 0 means the event carries none, as for synthesized events, so those take the
    // Qt-key path even on X11 or Wayland.
    if (event.nativeScanCode() != 0 && platformGivesXkbKeycodes())
        return keyCodeForXkbKeycode(event.nativeScanCode());
    return keyCodeForQtKey(event.key(), event.modifiers());
}

std::optional<quint16> LatKeyNames::keyCodeForXkbKeycode(quint32 xkbKeycode)
{
    for (const PhysicalKey& key : kPhysicalKeys) {
        // An XKB keycode is the input-event code plus 8. XKB keycode 38 matches input code 30, row
        // "a", which byName() maps to code 0.
        if (key.inputCode + 8 == xkbKeycode)
            return codeForName(key.name);
    }
    return std::nullopt;
}

std::optional<quint16> LatKeyNames::keyCodeForQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad's digits and signs are keys of their own, without a name.
    if (modifiers.testFlag(Qt::KeypadModifier) && qtKey < Qt::Key_Escape)
        return std::nullopt;
    return codeForName(nameForQtKey(qtKey));
}
