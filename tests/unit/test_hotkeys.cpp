/*
 * Tests how system hotkeys are read and how shortcut clashes are found. SystemHotkeys::parse turns
 * an optional dictionary of numbered entries into a list sorted by number, starting from the
 * built-in defaults and letting each valid entry replace or remove the default for its number.
 * SystemHotkeys::current reads that dictionary through LatPreferenceDomainsService on every call.
 * LatShortcuts::conflicts then checks a recorded combination against the settings' action
 * bindings, the workspace bindings and a given system list, in that order. The PrintTo overloads
 * let gtest print readable values when an expectation fails.
 */
#include "Core/Settings/LatSystemHotkeys.h"
#include "Platform/fake/FakePreferenceDomains.h"
#include "Platform/fake/LatScopedFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <ostream>

using Conflict = LatShortcuts::Conflict;

// Prints the modifiers in hex so the flag constants below can be read off a failure; std::dec
// switches back so the place prints in decimal.
void PrintTo(const SystemHotkey& hotkey, std::ostream* os)
{
    *os << "{" << hotkey.id << ", \"" << hotkey.name.toStdString() << "\", " << hotkey.keyCode << ", 0x" << std::hex
        << hotkey.modifiers << std::dec << ", place " << int(hotkey.place) << "}";
}

// The two kinds of conflict carry different fields, so each kind prints only its own: a name and
// place for a system hotkey, and an identifier, title and changeability for one of the
// application's bindings.
void PrintTo(const Conflict& conflict, std::ostream* os)
{
    if (conflict.kind() == Conflict::Kind::system)
        *os << "system(" << conflict.name().toStdString() << ", place " << int(conflict.place()) << ")";
    else
        *os << "lattimo(" << conflict.id().toStdString() << ", " << conflict.title().toStdString() << ", "
            << (conflict.changeable() ? "changeable" : "fixed") << ")";
}

namespace {

// Modifier flag bits as they are stored in the third parameter of a domain entry. For example,
// kControl | kOption is 0xC0000, which is Control plus Option.
constexpr quint64 kShift = 0x20000, kControl = 0x40000, kOption = 0x80000, kCommand = 0x100000, kFunction = 0x800000;

// Builds one domain entry in the shape parse reads: an enabled switch, and value.parameters as a
// three-element array holding 65535, the key code and the modifiers. Each part is a QJsonValue, so
// cases can pass text, Booleans, fractions or out-of-range numbers.
QJsonObject record(const QJsonValue& enabled, const QJsonValue& keyCode, const QJsonValue& modifiers)
{
    return QJsonObject{
        {"enabled", enabled},
        {"value", QJsonObject{{"parameters", QJsonArray{65535, keyCode, modifiers}}, {"type", "standard"}}}};
}

// Keeps every entry with the given number, in order. An empty result means the number gives
// nothing, not even its default.
QList<SystemHotkey> withId(const QList<SystemHotkey>& hotkeys, int id)
{
    QList<SystemHotkey> found;
    for (const SystemHotkey& hotkey : hotkeys) {
        if (hotkey.id == id)
            found.append(hotkey);
    }
    return found;
}

// Lets the order of a list be compared on its numbers alone, without comparing every field.
QList<int> ids(const QList<SystemHotkey>& hotkeys)
{
    QList<int> result;
    for (const SystemHotkey& hotkey : hotkeys)
        result.append(hotkey.id);
    return result;
}

// Engine text puts modifiers joined by " + " before " - " and the key, as in "ctrl + alt - h".
LatKeyCombo combo(const char* engineText) { return LatKeyCombo::fromEngine(QString::fromLatin1(engineText)).value(); }

} // namespace

// names() maps 34 numbers to display names. builtInDefaults() keeps its own 14-entry order, which
// is not sorted by number.
TEST(SystemHotkeys, TheTables)
{
    EXPECT_EQ(SystemHotkeys::names().size(), 34);
    EXPECT_EQ(SystemHotkeys::names().value(118), QLatin1String("Switch to Desktop 1"));
    EXPECT_EQ(SystemHotkeys::names().value(126), QLatin1String("Switch to Desktop 9"));
    EXPECT_EQ(SystemHotkeys::names().value(80), QLatin1String("Move left a space"));
    EXPECT_EQ(SystemHotkeys::names().value(190), QLatin1String("Quick Note"));

    const QList<SystemHotkey>& defaults = SystemHotkeys::builtInDefaults();
    EXPECT_EQ(ids(defaults), (QList<int>{32, 33, 79, 81, 64, 65, 60, 61, 28, 29, 30, 31, 184, 52}));
    EXPECT_EQ(defaults[0], (SystemHotkey{32, "Mission Control", 126, kControl}));
    EXPECT_EQ(defaults[5], (SystemHotkey{65, "Show Finder search window", 49, kOption | kCommand}));
    EXPECT_EQ(defaults[9],
              (SystemHotkey{29, "Copy picture of screen to the clipboard", 20, kShift | kControl | kCommand}));
    EXPECT_EQ(defaults[13], (SystemHotkey{52, "Turn Dock hiding on or off", 2, kOption | kCommand}));
}

// Without a domain, and with an empty one, parse gives the 14 defaults re-sorted by number, so the
// two results must be equal.
TEST(SystemHotkeys, WithoutADomainTheDefaultsApplySortedByNumber)
{
    const QList<SystemHotkey> parsed = SystemHotkeys::parse(std::nullopt);
    EXPECT_EQ(ids(parsed), (QList<int>{28, 29, 30, 31, 32, 33, 52, 60, 61, 64, 65, 79, 81, 184}));
    EXPECT_EQ(SystemHotkeys::parse(QJsonObject()), parsed);
}

// One domain entry at a time: what it gives for its number, and whether the number's default
// then still applies. Every other default is untouched.
TEST(SystemHotkeys, EachDomainEntryIsReadOrSkipped)
{
    // Numbers that are missing from names() get this generic name, as the cases for 200 and -7
    // show.
    const QString fallback = QStringLiteral("a macOS keyboard shortcut");
    // The cases trace these rules. The switch must be a Boolean or a number, and 0 counts as off.
    // The key code must be a whole number from 0 to 65534, since 65535 means no key. The modifiers
    // must be a whole, non-negative number that fits in 64 bits, and unknown bits are kept.
    // parameters must hold exactly three items. The key must read as an integer, with an optional
    // sign but no spaces, and must fit; otherwise, like a record that is not a dictionary, the
    // entry is ignored, so those rows check that default 32 still stands.
    const struct
    {
        const char* what;
        const char* key;
        QJsonValue value;
        int id;
        // An empty list means the entry removes the number entirely, including its built-in
        // default.
        QList<SystemHotkey> expected; // everything the result holds for `id`
    } cases[] = {
        {"on, function flag kept",
         "32",
         record(true, 126, qint64(kControl | kFunction)),
         32,
         {{32, "Mission Control", 126, kControl | kFunction}}},
        {"off hides the default", "64", record(false, 49, qint64(kCommand)), 64, {}},
        {"a number switches on",
         "64",
         record(1, 49, qint64(kCommand)),
         64,
         {{64, "Show Spotlight search", 49, kCommand}}},
        {"zero switches off", "64", record(0, 49, qint64(kCommand)), 64, {}},
        {"a text is no switch", "64", record("true", 49, qint64(kCommand)), 64, {}},
        {"no switch at all", "64", QJsonObject{{"value", record(true, 49, 0).value("value")}}, 64, {}},
        {"no key code", "65", record(true, 65535, 0), 65, {}},
        {"the highest key code", "65", record(true, 65534, 0), 65, {{65, "Show Finder search window", 65534, 0}}},
        {"a negative key code", "65", record(true, -1, 0), 65, {}},
        {"a fractional key code", "81", record(true, 124.5, qint64(kControl)), 81, {}},
        {"a key code past 64 bits", "81", record(true, 1e20, qint64(kControl)), 81, {}},
        {"a key code as text", "81", record(true, "124", qint64(kControl)), 81, {}},
        {"a key code as a Boolean", "81", record(true, true, qint64(kControl)), 81, {}},
        {"a whole number written as a fraction",
         "81",
         record(true, 124.0, qint64(kControl)),
         81,
         {{81, "Move right a space", 124, kControl}}},
        {"negative modifiers", "81", record(true, 124, -1), 81, {}},
        {"fractional modifiers", "81", record(true, 124, 0.5), 81, {}},
        {"modifiers past 64 bits", "81", record(true, 124, 1e30), 81, {}},
        {"other bits in the modifiers stay",
         "81",
         record(true, 124, qint64(1) << 40),
         81,
         {{81, "Move right a space", 124, quint64(1) << 40}}},
        {"two parameters",
         "81",
         QJsonObject{{"enabled", true}, {"value", QJsonObject{{"parameters", QJsonArray{65535, 124}}}}},
         81,
         {}},
        {"parameters not a list",
         "81",
         QJsonObject{{"enabled", true}, {"value", QJsonObject{{"parameters", 3}}}},
         81,
         {}},
        {"value not a record", "81", QJsonObject{{"enabled", true}, {"value", 3}}, 81, {}},
        {"a record that isn't a dictionary doesn't count",
         "79",
         QJsonValue("on"),
         79,
         {{79, "Move left a space", 123, kControl}}},
        {"a number without a name",
         "200",
         record(true, 4, qint64(kControl | kOption)),
         200,
         {{200, fallback, 4, kControl | kOption}}},
        {"a signed number",
         "+52",
         record(true, 2, qint64(kCommand)),
         52,
         {{52, "Turn Dock hiding on or off", 2, kCommand}}},
        {"a negative number", "-7", record(true, 2, 0), -7, {{-7, fallback, 2, 0}}},
        {"a key that isn't a number", "abc", record(false, 4, 0), 32, {{32, "Mission Control", 126, kControl}}},
        {"a key with a space", " 32", record(false, 4, 0), 32, {{32, "Mission Control", 126, kControl}}},
        {"a number that doesn't fit", "99999999999", record(true, 4, 0), 32, {{32, "Mission Control", 126, kControl}}},
    };
    // This is the baseline that every case is compared against, apart from the number the case
    // touches.
    const QList<SystemHotkey> defaults = SystemHotkeys::parse(std::nullopt);
    for (const auto& c : cases) {
        const QList<SystemHotkey> parsed = SystemHotkeys::parse(QJsonObject{{QLatin1String(c.key), c.value}});
        EXPECT_EQ(withId(parsed, c.id), c.expected) << c.what;
        // Removing the touched number from both lists proves that an entry affects only its own
        // number, whatever it holds.
        QList<SystemHotkey> others = parsed;
        others.removeIf([&](const SystemHotkey& h) { return h.id == c.id; });
        QList<SystemHotkey> otherDefaults = defaults;
        otherDefaults.removeIf([&](const SystemHotkey& h) { return h.id == c.id; });
        EXPECT_EQ(others, otherDefaults) << c.what;
        // The result stays sorted by number even when an entry adds a new number, such as 200 or
        // -7, that is not in the defaults.
        EXPECT_TRUE(std::is_sorted(parsed.begin(), parsed.end(), [](const SystemHotkey& a, const SystemHotkey& b) {
            return a.id < b.id;
        })) << c.what;
    }
}

// current() keeps nothing between calls: each call reads the (domain, key) pair again, and the
// fake records every read.
TEST(SystemHotkeys, CurrentReadsTheDomainAfreshAtEveryCall)
{
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    const QString domain = QStringLiteral("com.apple.symbolichotkeys");
    const QString key = QStringLiteral("AppleSymbolicHotKeys");

    // A domain without the key: the defaults.
    domains->domains.insert(domain, {});
    // A domain that exists but lacks the key gives the same list as no domain at all.
    EXPECT_EQ(SystemHotkeys::current(), SystemHotkeys::parse(std::nullopt));
    EXPECT_EQ(domains->reads, (QList<QPair<QString, QString>>{{domain, key}}));

    // A value of another type is as good as none.
    domains->set(domain, key, QJsonArray{1, 2});
    EXPECT_EQ(SystemHotkeys::current(), SystemHotkeys::parse(std::nullopt));

    // A change shows at the next call.
    domains->set(domain, key, QJsonObject{{"64", record(false, 49, qint64(kCommand))}});
    EXPECT_TRUE(withId(SystemHotkeys::current(), 64).isEmpty());
    domains->set(domain, key, QJsonObject{{"64", record(true, 3, qint64(kCommand))}});
    EXPECT_EQ(withId(SystemHotkeys::current(), 64), (QList<SystemHotkey>{{64, "Show Spotlight search", 3, kCommand}}));
    // Four calls to current() above, so four reads: nothing is cached.
    EXPECT_EQ(domains->reads.size(), 4);
}

// Default settings bind focus to ctrl + alt, swap to ctrl + alt + shift, and four workspaces with
// number keys. The system list is the sorted defaults.
TEST(ShortcutConflicts, WithDefaultSettingsAndTheBuiltInHotkeys)
{
    const QList<SystemHotkey> system = SystemHotkeys::parse(std::nullopt);
    LatSettings settings;
    const struct
    {
        const char* recorded;
        const char* editing;
        QList<Conflict> conflicts;
    } cases[] = {
        {"ctrl + alt - h", "window_center", {Conflict::lattimo("window_focus_west", "Focus left", true)}},
        {"ctrl + alt - h", "window_focus_west", {}}, // its own combination
        {"ctrl + alt + shift - h", "window_center", {Conflict::lattimo("window_swap_west", "Move left", true)}},
        {"ctrl + alt - leftarrow", "window_swap_west", {Conflict::lattimo("window_focus_west", "Focus left", true)}},
        {"ctrl + alt - 3", "window_center", {Conflict::lattimo("window_virtualnum_3", "Go to workspace 3", false)}},
        {"ctrl + alt + shift - 4",
         "window_center",
         {Conflict::lattimo("window_virtualmovenum_4", "Move to workspace 4", false)}},
        {"ctrl + alt - 5", "window_center", {}}, // four workspaces
        // The edited identifier is not left out of the workspace bindings.
        {"ctrl + alt - 1",
         "window_virtualnum_1",
         {Conflict::lattimo("window_virtualnum_1", "Go to workspace 1", false)}},
        {"ctrl - uparrow", "window_focus_north", {Conflict::system("Mission Control")}},
        {"cmd - space", "window_center", {Conflict::system("Show Spotlight search")}},
        {"cmd + shift - 3", "window_center", {Conflict::system("Save picture of screen as a file")}},
        {"ctrl + cmd + shift - 4",
         "window_center",
         {Conflict::system("Copy picture of selected area to the clipboard")}},
        {"ctrl + alt - space", "window_center", {Conflict::system("Select next source in Input menu")}},
        {"cmd + alt - d", "window_center", {Conflict::system("Turn Dock hiding on or off")}},
        {"ctrl + shift - uparrow", "window_center", {}}, // an extra modifier is another combination
        {"cmd - h", "window_center", {}},
    };
    // The second argument is the identifier being edited. Its own action binding is skipped, but
    // its workspace binding is not, as the "window_virtualnum_1" row shows.
    for (const auto& c : cases) {
        EXPECT_EQ(LatShortcuts::conflicts(combo(c.recorded), QLatin1String(c.editing), settings, system), c.conflicts)
            << c.recorded << " for " << c.editing;
    }
}

// Conflicts are worked out from the settings passed in, so changes made to the settings take
// effect on the next call.
TEST(ShortcutConflicts, FollowTheSettingsInForce)
{
    const QList<SystemHotkey> system = SystemHotkeys::parse(std::nullopt);
    LatSettings settings;

    // A switched-off action no longer holds its keys; an override holds its new ones.
    LatShortcuts::turnOff(QStringLiteral("window_focus_west"), settings);
    LatShortcuts::set({combo("cmd + alt - h")}, QStringLiteral("window_center"), settings);
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl + alt - h"), "window_manage", settings, system), QList<Conflict>());
    EXPECT_EQ(LatShortcuts::conflicts(combo("cmd + alt - h"), "window_manage", settings, system),
              (QList<Conflict>{Conflict::lattimo("window_center", "Center window", true)}));

    // Another modifier set moves the defaults and the workspace bindings with it.
    settings.modKey = LatSettings::ModKey::cmdAlt;
    EXPECT_EQ(LatShortcuts::conflicts(combo("cmd + alt - l"), "window_manage", settings, system),
              (QList<Conflict>{Conflict::lattimo("window_focus_east", "Focus right", true)}));
    EXPECT_EQ(LatShortcuts::conflicts(combo("cmd + alt - 2"), "window_manage", settings, system),
              (QList<Conflict>{Conflict::lattimo("window_virtualnum_2", "Go to workspace 2", false)}));

    // Workspaces off: no workspace bindings to clash with.
    settings.virtualWorkspacesEnabled = false;
    EXPECT_EQ(LatShortcuts::conflicts(combo("cmd + alt - 2"), "window_manage", settings, system), QList<Conflict>());

    // A key without a key code can't be compared with the system's hotkeys.
    const QList<SystemHotkey> odd{{1, "Odd", 53, kControl}};
    // Entry 1 uses key code 53 with Control, yet nothing matches, because the recorded key cannot
    // be set against a key code at all.
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl - escape"), "window_manage", settings, odd), QList<Conflict>());
}

// The results list action overrides in the order they were set, then workspace bindings, then
// system hotkeys in the order given.
TEST(ShortcutConflicts, AppearInOrderActionsThenWorkspacesThenSystem)
{
    LatSettings settings;
    LatShortcuts::set({combo("ctrl + alt - 1")}, QStringLiteral("window_resize"), settings);
    LatShortcuts::set({combo("f5"), combo("ctrl + alt - 1")}, QStringLiteral("window_center"), settings);
    LatShortcuts::set({combo("ctrl + alt - 1")}, QStringLiteral("window_manage"), settings); // being edited
    // Entry 119 carries the function flag and still matches ctrl + alt - 1, so that flag is
    // ignored when comparing. Entry 118 lacks Option, so it does not match.
    const QList<SystemHotkey> system{
        {119, "Switch to Desktop 2", 18, kControl | kOption | kFunction},
        {118, "Switch to Desktop 1", 18, kControl},
        {300, "Twice", 18, kControl | kOption},
    };
    // "window_manage" is being edited, so its own override is left out. Both "window_resize" and
    // "window_center" are kept, the latter because its second combination matches.
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl + alt - 1"), "window_manage", settings, system),
              (QList<Conflict>{
                  Conflict::lattimo("window_resize", "Cycle width", true),
                  Conflict::lattimo("window_center", "Center window", true),
                  Conflict::lattimo("window_virtualnum_1", "Go to workspace 1", false),
                  Conflict::system("Switch to Desktop 2"),
                  Conflict::system("Twice"),
              }));
}

// The whole path on this machine: the domain file in the preferences folder, read by the live
// reader, parsed, and checked against.
TEST(ShortcutConflicts, AgainstTheSystemHotkeysOfAFixtureDomain)
{
    // The variable points the preference reader at a fixture folder. Resetting the service
    // afterwards makes the next current() call use a reader that sees this path.
    qputenv("LAT_PREFERENCES_DIR", LAT_TEST_SOURCE_DIR "/unit/golden/preferences");
    LatService<LatPreferenceDomainsService>::reset();

    const QList<SystemHotkey> current = SystemHotkeys::current();
    const QString fallback = QStringLiteral("a macOS keyboard shortcut");
    // Compared with the defaults, the fixture keeps the function flag on 32, changes 184 to key
    // code 23, and adds 118, 119 and 200. Entries 33, 64 and 65 are gone because the fixture
    // switches them off or gives them no key code.
    EXPECT_EQ(current, (QList<SystemHotkey>{
                           {28, "Save picture of screen as a file", 20, kShift | kCommand},
                           {29, "Copy picture of screen to the clipboard", 20, kShift | kControl | kCommand},
                           {30, "Save picture of selected area as a file", 21, kShift | kCommand},
                           {31, "Copy picture of selected area to the clipboard", 21, kShift | kControl | kCommand},
                           {32, "Mission Control", 126, kControl | kFunction},
                           {52, "Turn Dock hiding on or off", 2, kOption | kCommand},
                           {60, "Select the previous input source", 49, kControl},
                           {61, "Select next source in Input menu", 49, kControl | kOption},
                           {79, "Move left a space", 123, kControl},
                           {81, "Move right a space", 124, kControl},
                           {118, "Switch to Desktop 1", 18, kControl},
                           {119, "Switch to Desktop 2", 18, kControl | kOption | kFunction},
                           {184, "Screenshot and recording options", 23, kShift | kCommand},
                           {200, fallback, 4, kControl | kOption},
                       }));

    LatSettings settings;
    // Entry 200, key code 4 with Control and Option, clashes with ctrl + alt - h and shows under
    // the fallback name.
    EXPECT_EQ(
        LatShortcuts::conflicts(combo("ctrl + alt - h"), "window_center", settings, current),
        (QList<Conflict>{Conflict::lattimo("window_focus_west", "Focus left", true), Conflict::system(fallback)}));
    // 1 is key code 18 here. 119 matches despite its function flag, and 118 lacks Option, so only
    // one system clash appears.
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl + alt - 1"), "window_center", settings, current),
              (QList<Conflict>{Conflict::lattimo("window_virtualnum_1", "Go to workspace 1", false),
                               Conflict::system("Switch to Desktop 2")}));
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl - uparrow"), "window_center", settings, current),
              (QList<Conflict>{Conflict::system("Mission Control")}));
    // Switched off in the domain, or without a key code there: no clash, no default either.
    EXPECT_EQ(LatShortcuts::conflicts(combo("cmd - space"), "window_center", settings, current), QList<Conflict>());
    // Down arrow and cmd - space belonged to defaults 33 and 64, which the fixture removes, so
    // neither clashes.
    EXPECT_EQ(LatShortcuts::conflicts(combo("ctrl - downarrow"), "window_center", settings, current),
              QList<Conflict>());
}
