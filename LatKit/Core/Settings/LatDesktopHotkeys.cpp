/*
 * Turns the keyboard shortcuts a Linux desktop reports, written in GTK, KDE or Openbox syntax,
 * into system hotkeys made of a key code, modifier flags and a place. Each syntax parser splits
 * the text into modifier names and one key name. The key resolves through the US-layout table
 * below and LatKeyNames, and each modifier through modifierFor; any unknown part rejects the whole
 * shortcut. hotkeys() drops shortcuts that fail to parse or repeat an earlier one and numbers the
 * rest from 1, and current() applies it to the shared shortcuts service's list.
 */
#include "Core/Settings/LatDesktopHotkeys.h"

#include "Core/Settings/LatKeyNames.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace {

// The modifier flags as plain bits, so they can be ORed into Keys::modifiers.
constexpr quint64 kShift = quint64(LatModifierFlag::shift);
constexpr quint64 kControl = quint64(LatModifierFlag::control);
constexpr quint64 kOption = quint64(LatModifierFlag::option);
constexpr quint64 kCommand = quint64(LatModifierFlag::command);

// A table entry: the LatKeyNames key name, and whether the sign needs shift on that key.
struct KeyName
{
    const char* name;
    bool shift;
};

// X keysym names and KDE's key names (lower-cased) of the keys that aren't a letter, a digit or
// a function key → the key name in LatKeyNames. A sign typed with shift stands for its key
// with shift, on a US layout, as a key press here is read.
// clang-format off
const QHash<QString, KeyName>& namedKeys()
{
    // Built once, on the first call; every later call returns the same table.
    static const QHash<QString, KeyName> table = [] {
        const struct { const char* from; const char* to; bool shift; } rows[] = {
            {"left", "leftarrow", false},      {"right", "rightarrow", false},
            {"up", "uparrow", false},          {"down", "downarrow", false},
            {"page_up", "pageup", false},      {"prior", "pageup", false},      {"pgup", "pageup", false},
            {"page_down", "pagedown", false},  {"next", "pagedown", false},     {"pgdown", "pagedown", false},
            {"home", "home", false},           {"end", "end", false},
            {"return", "return", false},       {"tab", "tab", false},
            {"iso_left_tab", "tab", true},     {"backtab", "tab", true},
            {"space", "space", false},
            {"backspace", "delete", false},    {"delete", "forwarddelete", false}, {"del", "forwarddelete", false},
            {"minus", "minus", false},         {"-", "minus", false},
            {"equal", "equal", false},         {"=", "equal", false},
            {"bracketleft", "leftbracket", false},   {"[", "leftbracket", false},
            {"bracketright", "rightbracket", false}, {"]", "rightbracket", false},
            {"semicolon", "semicolon", false}, {";", "semicolon", false},
            {"apostrophe", "quote", false},    {"'", "quote", false},
            {"grave", "grave", false},         {"`", "grave", false},           {"above_tab", "grave", false},
            {"backslash", "backslash", false}, {"\\", "backslash", false},
            {"comma", "comma", false},         {",", "comma", false},
            {"period", "period", false},       {".", "period", false},
            {"slash", "slash", false},         {"/", "slash", false},
            {"section", "section", false},     {"\u00a7", "section", false},
            {"exclam", "1", true},             {"!", "1", true},
            {"at", "2", true},                 {"@", "2", true},
            {"numbersign", "3", true},         {"#", "3", true},
            {"dollar", "4", true},             {"$", "4", true},
            {"percent", "5", true},            {"%", "5", true},
            {"asciicircum", "6", true},        {"^", "6", true},
            {"ampersand", "7", true},          {"&", "7", true},
            {"asterisk", "8", true},           {"*", "8", true},
            {"parenleft", "9", true},          {"(", "9", true},
            {"parenright", "0", true},         {")", "0", true},
            {"underscore", "minus", true},     {"_", "minus", true},
            {"plus", "equal", true},           {"+", "equal", true},
            {"braceleft", "leftbracket", true},  {"{", "leftbracket", true},
            {"braceright", "rightbracket", true}, {"}", "rightbracket", true},
            {"colon", "semicolon", true},      {":", "semicolon", true},
            {"quotedbl", "quote", true},       {"\"", "quote", true},
            {"less", "comma", true},           {"<", "comma", true},
            {"greater", "period", true},       {">", "period", true},
            {"question", "slash", true},       {"?", "slash", true},
            {"asciitilde", "grave", true},     {"~", "grave", true},
            {"bar", "backslash", true},        {"|", "backslash", true},
        };
        QHash<QString, KeyName> built;
        // The source names are stored as written, all in lower case, because keyFor looks up the
        // lowered name.
        for (const auto& row : rows)
            built.insert(QString::fromUtf8(row.from), {row.to, row.shift});
        return built;
    }();
    return table;
}
// clang-format on

// The key of a key name, with shift when the name is a shifted sign.
std::optional<LatDesktopHotkeys::Keys> keyFor(const QString& name)
{
    // An empty key names nothing. It arises from "<Control>" with nothing after it, or from a
    // trailing "+" separator.
    if (name.isEmpty())
        return std::nullopt;
    QString keyName;
    bool shift = false;
    const QString lower = name.toLower();
    // A single letter or digit is its own key name, lowered, so "A" and "a" both give the A key
    // without shift.
    if (lower.size() == 1 && ((lower[0] >= u'a' && lower[0] <= u'z') || (lower[0] >= u'0' && lower[0] <= u'9'))) {
        keyName = lower;
    } else if (const auto found = namedKeys().constFind(lower); found != namedKeys().constEnd()) {
        keyName = QLatin1String(found->name);
        shift = found->shift;
    } else if (LatKeyNames::isFunctionKey(lower) && !lower.contains(u'+') && !lower.contains(u'-')) {
        keyName = lower; // f1 … f20 have codes; a higher one is not in the table
    } else {
        return std::nullopt;
    }
    // All three branches end in this lookup, so a name LatKeyNames doesn't know yields nothing
    // rather than a wrong code.
    const auto code = LatKeyNames::byName().constFind(keyName);
    if (code == LatKeyNames::byName().constEnd())
        return std::nullopt;
    // A shifted sign starts with the shift bit, and the shortcut's own modifiers are ORed on
    // later, so "<Shift>plus" and "plus" give the same keys.
    return LatDesktopHotkeys::Keys{*code, shift ? kShift : 0};
}

// A modifier's name in any of the three syntaxes; nothing for another one.
std::optional<quint64> modifierFor(const QString& name, LatDesktopShortcut::Syntax syntax)
{
    // Matching ignores case and surrounding spaces, so " Ctrl " and "CTRL" both give control.
    const QString lower = name.trimmed().toLower();
    if (lower == QLatin1String("control") || lower == QLatin1String("ctrl") || lower == QLatin1String("ctl")
        || lower == QLatin1String("primary"))
        return kControl;
    if (lower == QLatin1String("shift") || lower == QLatin1String("shft"))
        return kShift;
    if (lower == QLatin1String("alt") || lower == QLatin1String("mod1"))
        return kOption;
    if (lower == QLatin1String("super") || lower == QLatin1String("meta") || lower == QLatin1String("mod4")
        || lower == QLatin1String("win"))
        return kCommand;
    // Single letters are modifiers only in Openbox syntax, so the GTK text "<C>Left" is refused.
    if (syntax == LatDesktopShortcut::Syntax::openbox) {
        if (lower == QLatin1String("c"))
            return kControl;
        if (lower == QLatin1String("s"))
            return kShift;
        if (lower == QLatin1String("a"))
            return kOption;
        if (lower == QLatin1String("w") || lower == QLatin1String("m"))
            return kCommand;
    }
    return std::nullopt;
}

std::optional<LatDesktopHotkeys::Keys> withModifiers(const QString& key, const QStringList& modifiers,
                                                     LatDesktopShortcut::Syntax syntax)
{
    // The key is resolved first. Then every modifier name must be known: one unknown name, such as
    // "Hyper", rejects the whole shortcut rather than being dropped.
    auto keys = keyFor(key);
    if (!keys)
        return std::nullopt;
    for (const QString& name : modifiers) {
        const auto modifier = modifierFor(name, syntax);
        if (!modifier)
            return std::nullopt;
        // Flags are ORed, so a repeated modifier such as "Ctrl+Ctrl+a" counts once.
        keys->modifiers |= *modifier;
    }
    return keys;
}

// "<Control><Alt>Left": modifiers in angle brackets, then the key.
std::optional<LatDesktopHotkeys::Keys> parseGtk(const QString& text)
{
    QStringList modifiers;
    qsizetype at = 0;
    // Each leading "<…>" group is one modifier name; a "<" with no closing ">" rejects the text.
    while (at < text.size() && text[at] == u'<') {
        const qsizetype close = text.indexOf(u'>', at);
        if (close < 0)
            return std::nullopt;
        modifiers << text.mid(at + 1, close - at - 1);
        at = close + 1;
    }
    // Example: "<Control><Alt>Left" reads Control from positions 1 to 7 and Alt from 10 to 12,
    // then passes the rest, "Left", as the key, which becomes leftarrow.
    return withModifiers(text.mid(at), modifiers, LatDesktopShortcut::Syntax::gtk);
}

// "Ctrl+Alt+Left", "Meta+Shift++": modifiers and the key apart at "+", the last part the key.
std::optional<LatDesktopHotkeys::Keys> parseKde(const QString& text)
{
    QString rest = text;
    QString key;
    // A trailing "++" means the key is the plus sign itself. "Meta+Shift++" leaves "Meta+Shift" as
    // modifiers and "+" as the key, which keyFor turns into equal with shift.
    if (rest == QLatin1String("+") || rest.endsWith(QLatin1String("++"))) {
        key = QStringLiteral("+");
        rest.chop(rest.size() == 1 ? 1 : 2);
    } else {
        const qsizetype plus = rest.lastIndexOf(u'+');
        key = rest.mid(plus + 1);
        // With no "+" at all, plus is -1: the whole text becomes the key and no modifiers remain.
        rest.truncate(plus < 0 ? 0 : plus);
    }
    // Splitting an empty string would give one empty name, which modifierFor refuses, so having no
    // modifiers must mean an empty list.
    const QStringList modifiers = rest.isEmpty() ? QStringList() : rest.split(u'+');
    return withModifiers(key, modifiers, LatDesktopShortcut::Syntax::kde);
}

// "C-A-Left", "W-d", "S-minus": modifiers and the key apart at "-", the last part the key.
std::optional<LatDesktopHotkeys::Keys> parseOpenbox(const QString& text)
{
    QStringList parts = text.split(u'-');
    // "C--" binds the minus key's sign.
    if (text.endsWith(QLatin1String("--")) || text == QLatin1String("-")) {
        // For "C--", dropping the two trailing dashes leaves "C", which splits into [C], and "-"
        // is appended as the key. For "-" alone nothing is left, SkipEmptyParts gives an empty
        // list, and only the key remains.
        parts = text.left(text.size() - (text.size() == 1 ? 1 : 2)).split(u'-', Qt::SkipEmptyParts);
        parts << QStringLiteral("-");
    }
    // parse passes only non-empty text, so split yields at least one part to take. "C-A-Left"
    // gives modifiers C and A and the key Left; "W-" gives an empty key and is refused.
    const QString key = parts.takeLast();
    return withModifiers(key, parts, LatDesktopShortcut::Syntax::openbox);
}

} // namespace

std::optional<LatDesktopHotkeys::Keys> LatDesktopHotkeys::parse(const QString& keys, LatDesktopShortcut::Syntax syntax)
{
    // Surrounding spaces are ignored; empty text, or text longer than 200 characters, is refused
    // before any syntax is tried.
    const QString text = keys.trimmed();
    if (text.isEmpty() || text.size() > 200)
        return std::nullopt;
    switch (syntax) {
    case LatDesktopShortcut::Syntax::gtk: return parseGtk(text);
    case LatDesktopShortcut::Syntax::kde: return parseKde(text);
    case LatDesktopShortcut::Syntax::openbox: return parseOpenbox(text);
    }
    // Reached only for a Syntax value outside the three handled cases.
    return std::nullopt;
}

SystemHotkeyPlace LatDesktopHotkeys::place(LatDesktop desktop, LatDesktopShortcut::Page page)
{
    // The shortcut's page is consulted only for GNOME, MATE, Xfce and LXQt; each of the other
    // desktops has a single place.
    switch (desktop) {
    case LatDesktop::gnome:
        return page == LatDesktopShortcut::Page::unlisted ? SystemHotkeyPlace::gnomeUnlisted : SystemHotkeyPlace::gnome;
    case LatDesktop::kdePlasma: return SystemHotkeyPlace::kdePlasma;
    case LatDesktop::xfce:
        return page == LatDesktopShortcut::Page::windowManager ? SystemHotkeyPlace::xfceWindowManager
                                                               : SystemHotkeyPlace::xfceCommands;
    case LatDesktop::openbox: return SystemHotkeyPlace::openbox;
    case LatDesktop::cinnamon: return SystemHotkeyPlace::cinnamon;
    case LatDesktop::mate:
        return page == LatDesktopShortcut::Page::unlisted ? SystemHotkeyPlace::mateUnlisted : SystemHotkeyPlace::mate;
    case LatDesktop::lxqt:
        // LXQt's own keys, or those of Openbox, the window manager it runs.
        return page == LatDesktopShortcut::Page::windowManager ? SystemHotkeyPlace::openbox : SystemHotkeyPlace::lxqt;
    case LatDesktop::none: break;
    }
    // No desktop, or a value outside the listed cases, falls back to the generic desktop place.
    return SystemHotkeyPlace::desktop;
}

QList<SystemHotkey> LatDesktopHotkeys::hotkeys(const LatDesktopShortcutList& list)
{
    QList<SystemHotkey> result;
    QSet<QString> seen;
    for (const LatDesktopShortcut& shortcut : list.shortcuts) {
        const auto keys = parse(shortcut.keys, shortcut.syntax);
        if (!keys)
            continue;
        SystemHotkey hotkey;
        // Trimmed, so names that differ only in spaces count as the same shortcut in the identity
        // below.
        hotkey.name = shortcut.name.trimmed();
        if (hotkey.name.isEmpty())
            hotkey.name = QCoreApplication::translate("SystemHotkeys", "a desktop keyboard shortcut");
        hotkey.keyCode = keys->keyCode;
        hotkey.modifiers = keys->modifiers;
        hotkey.place = place(list.desktop, shortcut.page);
        // The identity joins key code, modifiers, place and name. One combination reported twice
        // under the same name is kept once, while two differently named actions on the same keys
        // both stay. For example, code 123, modifiers 8, place 2 and name Switch give "123 8 2
        // Switch".
        const QString identity
            = QStringLiteral("%1 %2 %3 ").arg(hotkey.keyCode).arg(hotkey.modifiers).arg(int(hotkey.place))
              + hotkey.name;
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        // Ids count the kept hotkeys from 1, so skipped and duplicate shortcuts leave no gaps.
        hotkey.id = int(result.size()) + 1;
        result.append(hotkey);
    }
    return result;
}

// Reads the desktop's current shortcut list through the shared service on every call; nothing is
// cached here.
QList<SystemHotkey> LatDesktopHotkeys::current() { return hotkeys(LatDesktopShortcutsService::shared().current()); }
