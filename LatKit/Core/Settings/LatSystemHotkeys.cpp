/*
 * Gathers the hotkeys that the operating system or desktop already uses, and checks a recorded
 * combination against them and against the program's own bindings. current() reads the symbolic
 * hotkey dictionary from the macOS preference domain when it exists and hands it to parse().
 * parse() keeps the enabled records that have a usable key code and modifier mask, adds the
 * built-in defaults for every id the dictionary doesn't mention, and sorts the result by id; where
 * the domain is absent, the desktop's own hotkeys are used instead. conflicts() turns a
 * combination's key name into a key code and its flags into the system's modifier mask so that
 * system hotkeys compare as numbers, and conflictText() words a clash for the place it comes from.
 */
#include "Core/Settings/LatSystemHotkeys.h"

#include "Core/Settings/LatDesktopHotkeys.h"
#include "Core/Settings/LatKeyNames.h"
#include "Platform/PreferenceDomains.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// The preference domain, and the key under it, that hold the system's symbolic hotkeys; when
// neither is present, current() turns to the desktop's hotkeys.
constexpr auto kDomain = "com.apple.symbolichotkeys";
constexpr auto kKey = "AppleSymbolicHotKeys";

// The system marks a hotkey without a key with this code.
constexpr qint64 kNoKeyCode = 65535;

// The system's modifier bits as LatModifierFlag defines them; parse() keeps stored masks as read,
// and conflicts() builds a mask of the same kind from a combination.
constexpr quint64 kShift = quint64(LatModifierFlag::shift);
constexpr quint64 kControl = quint64(LatModifierFlag::control);
constexpr quint64 kOption = quint64(LatModifierFlag::option);
constexpr quint64 kCommand = quint64(LatModifierFlag::command);
// The four flags a combination can hold; the function flag and the others are not compared.
constexpr quint64 kComparedFlags = kShift | kControl | kOption | kCommand;

// A decimal integer with an optional sign and nothing else around it; nothing for a number
// that doesn't fit an int.
std::optional<int> decimalInteger(const QString& text)
{
    // Examples: "+42" gives 42, "007" gives 7 and "-2147483648" gives the int minimum, while
    // "2147483648", "12a", " 5", an empty string and a lone "-" give nothing.
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    if (at == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        // The magnitude may reach one past the int maximum so that the minimum can still be
        // negated into range; checking inside the loop also keeps a long run of digits from
        // overflowing qint64.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // Only a positive value can exceed the maximum here: a magnitude of 2147483648 without a minus
    // sign is refused.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// "enabled" is a Boolean, or a number standing for one.
bool isEnabled(const QJsonValue& value)
{
    // A number counts as on unless it is zero, so 1 is on and 0.0 is off; a missing value, a
    // string or anything else is off, and parse() then skips the record.
    if (const auto flag = LatPreferenceValue::boolean(value))
        return *flag;
    if (const auto number = LatPreferenceValue::number(value))
        return *number != 0.0;
    return false;
}

QString nameFor(int id)
{
    // An id outside names() still gives a hotkey, named with a generic translated phrase instead
    // of being dropped.
    const auto found = SystemHotkeys::names().constFind(id);
    if (found != SystemHotkeys::names().constEnd())
        return *found;
    return QCoreApplication::translate("SystemHotkeys", "a macOS keyboard shortcut");
}

} // namespace

// Built once; the names are plain English and aren't passed through translation. Some ids share a
// name, and the loop below adds ids 118 to 126 for desktops 1 to 9.
const QHash<int, QString>& SystemHotkeys::names()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> built{
            {28, QStringLiteral("Save picture of screen as a file")},
            {29, QStringLiteral("Copy picture of screen to the clipboard")},
            {30, QStringLiteral("Save picture of selected area as a file")},
            {31, QStringLiteral("Copy picture of selected area to the clipboard")},
            {32, QStringLiteral("Mission Control")},
            {33, QStringLiteral("Application windows")},
            {34, QStringLiteral("Mission Control")},
            {35, QStringLiteral("Application windows")},
            {36, QStringLiteral("Show Desktop")},
            {37, QStringLiteral("Show Desktop")},
            {52, QStringLiteral("Turn Dock hiding on or off")},
            {60, QStringLiteral("Select the previous input source")},
            {61, QStringLiteral("Select next source in Input menu")},
            {64, QStringLiteral("Show Spotlight search")},
            {65, QStringLiteral("Show Finder search window")},
            {79, QStringLiteral("Move left a space")},
            {80, QStringLiteral("Move left a space")},
            {81, QStringLiteral("Move right a space")},
            {82, QStringLiteral("Move right a space")},
            {160, QStringLiteral("Show Launchpad")},
            {162, QStringLiteral("Show Accessibility controls")},
            {163, QStringLiteral("Show Notification Center")},
            {175, QStringLiteral("Turn Do Not Disturb on or off")},
            {184, QStringLiteral("Screenshot and recording options")},
            {190, QStringLiteral("Quick Note")},
        };
        for (int desktop = 1; desktop <= 9; ++desktop)
            built.insert(117 + desktop, QStringLiteral("Switch to Desktop %1").arg(desktop));
        return built;
    }();
    return table;
}

// The hotkeys assumed to be in force wherever the dictionary says nothing about them; every row's
// id is in names(), so every default carries a name.
const QList<SystemHotkey>& SystemHotkeys::builtInDefaults()
{
    static const QList<SystemHotkey> table = [] {
        struct Row
        {
            int id;
            quint16 keyCode;
            quint64 modifiers;
        };
        // Up, down, left and right arrow; space; the digits 3, 4 and 5; d.
        const Row rows[] = {
            {32, 126, kControl},          {33, 125, kControl},
            {79, 123, kControl},          {81, 124, kControl},
            {64, 49, kCommand},           {65, 49, kOption | kCommand},
            {60, 49, kControl},           {61, 49, kControl | kOption},
            {28, 20, kShift | kCommand},  {29, 20, kShift | kControl | kCommand},
            {30, 21, kShift | kCommand},  {31, 21, kShift | kControl | kCommand},
            {184, 23, kShift | kCommand}, {52, 2, kOption | kCommand},
        };
        QList<SystemHotkey> built;
        for (const Row& row : rows)
            built.append(SystemHotkey{row.id, names().value(row.id), row.keyCode, row.modifiers});
        return built;
    }();
    return table;
}

QList<SystemHotkey> SystemHotkeys::current()
{
    // The macOS defaults hold only where the domain is there at all; a Linux desktop has its
    // own shortcuts instead. The key is read first: where it is, the domain is too.
    const LatPreferenceDomainsService& domains = LatPreferenceDomainsService::shared();
    const auto stored = domains.value(QLatin1String(kKey), QLatin1String(kDomain));
    // A stored value that isn't a dictionary reaches parse() as nullopt and yields the defaults
    // alone, the same as a domain without the key.
    if (stored)
        return parse(LatPreferenceValue::dictionary(*stored));
    if (domains.domainExists(QLatin1String(kDomain)))
        return parse(std::nullopt);
    return LatDesktopHotkeys::current();
}

QString SystemHotkeys::conflictText(const QString& name, SystemHotkeyPlace place)
{
    // Whole sentences for each place, so that a translation can word each one freely.
    switch (place) {
    case SystemHotkeyPlace::macOS:
        return QCoreApplication::translate("ShortcutEditor",
                                           "macOS uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in System Settings \u203A Keyboard \u203A Keyboard Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::gnome:
        return QCoreApplication::translate("ShortcutEditor",
                                           "GNOME uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in Settings \u203A Keyboard \u203A Keyboard Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::gnomeUnlisted:
        // GNOME's Settings don't list the key: no place to send the user to.
        return QCoreApplication::translate("ShortcutEditor",
                                           "GNOME uses this for \u201C%1\u201D. One of them may stop working.")
            .arg(name);
    case SystemHotkeyPlace::kdePlasma:
        return QCoreApplication::translate("ShortcutEditor",
                                           "KDE Plasma uses this for \u201C%1\u201D. One of them may stop working; you "
                                           "can change it in System Settings \u203A Keyboard \u203A Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::xfceCommands:
        return QCoreApplication::translate("ShortcutEditor",
                                           "Xfce uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in Settings \u203A Keyboard \u203A Application Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::xfceWindowManager:
        return QCoreApplication::translate("ShortcutEditor",
                                           "Xfce uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in Settings \u203A Window Manager \u203A Keyboard.")
            .arg(name);
    case SystemHotkeyPlace::openbox:
        return QCoreApplication::translate(
                   "ShortcutEditor", "Openbox uses this for \u201C%1\u201D. One of them may stop working; you can "
                                     "change it in Openbox's rc.xml.")
            .arg(name);
    case SystemHotkeyPlace::cinnamon:
        return QCoreApplication::translate(
                   "ShortcutEditor", "Cinnamon uses this for \u201C%1\u201D. One of them may stop working; you can "
                                     "change it in System Settings \u203A Keyboard \u203A Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::mate:
        return QCoreApplication::translate("ShortcutEditor",
                                           "MATE uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in Keyboard Shortcuts.")
            .arg(name);
    case SystemHotkeyPlace::mateUnlisted:
        return QCoreApplication::translate("ShortcutEditor",
                                           "MATE uses this for \u201C%1\u201D. One of them may stop working.")
            .arg(name);
    case SystemHotkeyPlace::lxqt:
        return QCoreApplication::translate("ShortcutEditor",
                                           "LXQt uses this for \u201C%1\u201D. One of them may stop working; you can "
                                           "change it in LXQt Configuration Center \u203A Shortcut Keys.")
            .arg(name);
    // desktop has no wording of its own: it breaks out to the generic sentence below, as does any
    // value the switch doesn't list.
    case SystemHotkeyPlace::desktop: break;
    }
    return QCoreApplication::translate(
               "ShortcutEditor", "The desktop uses this for \u201C%1\u201D. One of them may stop working; you can "
                                 "change it in the desktop's keyboard settings.")
        .arg(name);
}

QList<SystemHotkey> SystemHotkeys::parse(const std::optional<QJsonObject>& dictionary)
{
    QList<SystemHotkey> result;
    QSet<int> seen;
    if (dictionary) {
        for (auto it = dictionary->constBegin(); it != dictionary->constEnd(); ++it) {
            // A key that isn't a decimal integer, or whose value isn't a dictionary, is skipped
            // before being marked as seen, so the default for that id still applies.
            const auto id = decimalInteger(it.key());
            if (!id)
                continue;
            const auto entry = LatPreferenceValue::dictionary(it.value());
            if (!entry)
                continue;
            // From here on the number counts as mentioned, even when the record is off or
            // can't be read: the user's own setting wins over the default.
            seen.insert(*id);
            // Example: an entry "64" with enabled false adds nothing, yet keeps the built-in
            // default for 64 out of the result.
            if (!isEnabled(entry->value(QLatin1String("enabled"))))
                continue;
            const auto value = LatPreferenceValue::dictionary(entry->value(QLatin1String("value")));
            if (!value)
                continue;
            const auto parameters = LatPreferenceValue::array(value->value(QLatin1String("parameters")));
            // With fewer than three parameters there is no modifier mask to read, so the record is
            // skipped.
            if (!parameters || parameters->size() < 3)
                continue;
            // The parameters are the character (unused), the key code and the modifier mask.
            const auto keyCode = LatPreferenceValue::integer(parameters->at(1));
            // Negative key codes and any from 65535 upward are dropped, so the quint16 cast below
            // can't wrap.
            if (!keyCode || *keyCode < 0 || *keyCode >= kNoKeyCode)
                continue;
            const auto modifiers = LatPreferenceValue::integer(parameters->at(2));
            // Only a negative mask is refused; bits beyond the four compared flags are kept here
            // and cleared in conflicts().
            if (!modifiers || *modifiers < 0)
                continue;
            result.append(SystemHotkey{*id, nameFor(*id), quint16(*keyCode), quint64(*modifiers)});
        }
    }
    // Defaults fill only the ids the dictionary never mentioned, so a hotkey the user changed or
    // switched off replaces its default instead of adding to it.
    for (const SystemHotkey& hotkey : builtInDefaults()) {
        if (!seen.contains(hotkey.id))
            result.append(hotkey);
    }
    // Stable, so equal ids keep their relative order: "64" and "064" are distinct dictionary keys
    // that both parse to 64, and both records stay, in iteration order.
    std::stable_sort(result.begin(), result.end(),
                     [](const SystemHotkey& a, const SystemHotkey& b) { return a.id < b.id; });
    return result;
}

QList<LatShortcuts::Conflict> LatShortcuts::conflicts(const LatKeyCombo& combo, const QString& actionId,
                                                      const LatSettings& settings,
                                                      const QList<SystemHotkey>& systemHotkeys)
{
    QList<Conflict> result;
    // The action being edited is left out, so recording the combination it already has isn't
    // reported as a clash with itself.
    for (const LatShortcutAction& action : actions()) {
        if (action.id != actionId && combos(action, settings).contains(combo))
            result.append(Conflict::lattimo(action.id, action.title, true));
    }
    // The workspace bindings can't be changed, and nothing is excluded: even the action being
    // edited must not take a workspace's keys.
    for (const WorkspaceBinding& binding : workspaceBindings(settings)) {
        if (binding.combo == combo)
            result.append(Conflict::lattimo(binding.id, binding.title, false));
    }

    // A key name without a known key code can't be matched against the numeric system hotkeys, so
    // only the clashes found so far are returned.
    const auto keyCode = LatKeyNames::byName().constFind(combo.key);
    if (keyCode == LatKeyNames::byName().constEnd())
        return result;
    // Example: a combination with alt and cmd and neither shift nor ctrl gives kOption | kCommand,
    // equal to the built-in default mask for id 65, so it clashes when the key codes match too.
    quint64 mask = 0;
    if (combo.shift)
        mask |= kShift;
    if (combo.ctrl)
        mask |= kControl;
    if (combo.alt)
        mask |= kOption;
    if (combo.cmd)
        mask |= kCommand;
    for (const SystemHotkey& hotkey : systemHotkeys) {
        // Extra bits in the stored mask are cleared before comparing, so a mask that also carries
        // the function flag still matches; the comparison is exact, so a combination holding only
        // some of a hotkey's modifiers doesn't match.
        if (hotkey.keyCode == *keyCode && (hotkey.modifiers & kComparedFlags) == mask)
            result.append(Conflict::system(hotkey.name, hotkey.place));
    }
    return result;
}
