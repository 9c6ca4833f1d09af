// The desktop's own keyboard shortcuts: each desktop's key syntax, its files read from the
// config folders, and how they become the system hotkeys a recorded combination is checked
// against on a machine without macOS's preference domain.
#include "Core/Settings/LatDesktopHotkeys.h"
#include "Core/Settings/LatKeyNames.h"
#include "Platform/LatService.h"
#include "Platform/fake/FakeDesktopShortcuts.h"
#include "Platform/fake/FakePreferenceDomains.h"
#include "Platform/fake/LatScopedFake.h"
#include "Platform/linux/LatDesktopNames.h"
#include "Platform/linux/LatKeybindingList.h"
#include "Platform/linux/LinuxDesktopShortcuts.h"
#include "support/LatShortcutLists.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using Syntax = LatDesktopShortcut::Syntax;
using Page = LatDesktopShortcut::Page;
using Place = SystemHotkeyPlace;
using Session = LinuxDesktopShortcuts::Session;
using Source = LinuxDesktopShortcuts::Source;

// gtest calls this overload to print a shortcut in failure messages. The syntax and page enums
// print as their numbers.
void PrintTo(const LatDesktopShortcut& s, std::ostream* os)
{
    *os << "{" << s.keys.toStdString() << ", \"" << s.name.toStdString() << "\", " << int(s.syntax) << ", "
        << int(s.page) << "}";
}

// Beside the other hotkey tests (test_hotkeys.cpp).
void PrintTo(const SystemHotkey& hotkey, std::ostream* os);
// Declared here so that failures over SystemHotkey lists and conflicts in this file print as
// values rather than as raw bytes.
void PrintTo(const LatShortcuts::Conflict& conflict, std::ostream* os);

namespace {

// Modifier bits of the mask that parsed keys and SystemHotkey carry. A combination ORs them, so
// control with option is kControl | kOption, which is 0xC0000.
constexpr quint64 kShift = 0x20000, kControl = 0x40000, kOption = 0x80000, kCommand = 0x100000;

// Key code for a name in the key-name table, or 0xffff when the table lacks the name. This lets a
// test tell a misspelt name from a real code.
quint16 code(const char* keyName) { return LatKeyNames::byName().value(QString::fromLatin1(keyName), 0xffff); }

// Folder of the checked-in sample files. LAT_TEST_SOURCE_DIR comes from the build as a string
// literal, and the rest of the path is pasted after it.
const QString kFixtures = QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/desktop");

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Makes the parent folder first: section(…, 0, -2) drops the last component, so a path ending
    // in /openbox/rc.xml yields the folder ending in /openbox.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    // Truncate keeps a shorter rewrite from leaving the old text's tail behind. A failing ASSERT
    // here returns from writeFile only, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray fixture(const QString& name)
{
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value. A
    // missing fixture fails the test and yields empty bytes.
    QFile file(kFixtures + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A private home whose config folders are empty: XDG_CONFIG_HOME and one system folder; and
// whose data folders hold no application: XDG_DATA_HOME and one system folder.
struct ConfigFolders
{
    // Plays the user's config folder. Files written here are read over same-named ones in system.
    QString user;
    QString system;
    QString userData;
    QString systemData;

    // Each instance starts a fresh isolated home and points the XDG folder lists and the current
    // desktop at it, so a test sees only the files it writes itself.
    explicit ConfigFolders(const char* desktop)
    {
        const QString home = LatTestEnv::isolateHome();
        user = home + QStringLiteral("/.config");
        system = home + QStringLiteral("/etc-xdg");
        userData = home + QStringLiteral("/.local/share");
        systemData = home + QStringLiteral("/usr-share");
        QDir().mkpath(user);
        QDir().mkpath(system);
        // A relative entry follows the system folder so the reader meets one. The XDG
        // base-directory rules say relative paths in this list are to be ignored.
        qputenv("XDG_CONFIG_DIRS", (system + QStringLiteral(":relative/ignored")).toUtf8());
        qputenv("XDG_DATA_DIRS", systemData.toUtf8());
        // Chooses which desktop's files are read, as the session tests check for this variable.
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    ~ConfigFolders()
    {
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_DATA_DIRS");
    }
};

// A new reader on each call, so nothing a reader remembers from one read carries into the next.
// The re-reading test below keeps one reader on purpose.
LatDesktopShortcutList readNow()
{
    LinuxDesktopShortcuts reader;
    return reader.current();
}

// The keys of the shortcuts with this name, in the list's order.
QStringList keysNamed(const QList<LatDesktopShortcut>& all, const QString& name)
{
    QStringList keys;
    for (const LatDesktopShortcut& s : latShortcutsNamed(all, name))
        keys << s.keys;
    return keys;
}

// Dates a file or folder an hour back, as an installed one is.
void dateBack(const QString& path)
{
    // Zeroed, then filled. For utimes, times[0] is the access time and times[1] the modification
    // time, and both become now minus 3600 seconds.
    timeval times[2]{};
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

// KDE Plasma's own entries from Debian's packages, abridged: Konsole's and Spectacle's
// applications, and KRunner's component in the kglobalaccel folder.
void installKdeEntries(const QString& data)
{
    // Each fixture lands under data at the same relative path, so the two applications entries and
    // the kglobalaccel component are found where installed ones would be.
    for (const char* name : {"applications/org.kde.konsole.desktop", "applications/org.kde.spectacle.desktop",
                             "kglobalaccel/org.kde.krunner.desktop"})
        writeFile(data + QLatin1Char('/') + QLatin1String(name), fixture(QStringLiteral("kde/") + QLatin1String(name)));
}

} // namespace

// Keys as each desktop writes them

TEST(DesktopHotkeys, KeysInEachDesktopsSyntax)
{
    // One parse expectation. key is the key-name table's name for the key the text should give,
    // and modifiers is the expected mask.
    struct Case
    {
        Syntax syntax;
        const char* text;
        const char* key; // null: not a combination that can clash
        quint64 modifiers;
    };
    // The table expects several spellings to meet. Ctrl and Primary give control; Super, Meta,
    // Mod4, Win, W and M give command; Alt and Mod1 give option; Prior is page up. BackSpace maps
    // to the table's delete and Delete to forwarddelete, and modifier names ignore case. Keypad,
    // media, Escape, Insert, Print and F21 keys give no combination.
    const Case cases[] = {
        // GSettings and Xfce.
        {Syntax::gtk, "<Control><Alt>Left", "leftarrow", kControl | kOption},
        {Syntax::gtk, "<Ctrl><Alt>Right", "rightarrow", kControl | kOption},
        {Syntax::gtk, "<Primary><Alt>t", "t", kControl | kOption},
        {Syntax::gtk, "<Super>Page_Up", "pageup", kCommand},
        {Syntax::gtk, "<Super><Shift>Page_Down", "pagedown", kCommand | kShift},
        {Syntax::gtk, "<Mod4>Prior", "pageup", kCommand},
        {Syntax::gtk, "<Meta>d", "d", kCommand},
        {Syntax::gtk, "<Super><Alt>Up", "uparrow", kCommand | kOption},
        {Syntax::gtk, "<Mod1>Down", "downarrow", kOption},
        {Syntax::gtk, "<Alt>F1", "f1", kOption},
        {Syntax::gtk, "<Primary>F12", "f12", kControl},
        {Syntax::gtk, "<Super>1", "1", kCommand},
        {Syntax::gtk, "<Super>space", "space", kCommand},
        {Syntax::gtk, "<Shift><Super>Return", "return", kShift | kCommand},
        {Syntax::gtk, "<Control><Alt>Delete", "forwarddelete", kControl | kOption},
        {Syntax::gtk, "<Alt>BackSpace", "delete", kOption},
        {Syntax::gtk, "<Alt>Tab", "tab", kOption},
        {Syntax::gtk, "<Alt>ISO_Left_Tab", "tab", kOption | kShift}, // shift+tab's own keysym
        {Syntax::gtk, "<Super>Above_Tab", "grave", kCommand},
        {Syntax::gtk, "<Super>bracketleft", "leftbracket", kCommand},
        {Syntax::gtk, "<Control>minus", "minus", kControl},
        {Syntax::gtk, "<Control>exclam", "1", kControl | kShift}, // a shifted sign is its key with shift
        {Syntax::gtk, "<Super>A", "a", kCommand},
        {Syntax::gtk, "<control><ALT>left", "leftarrow", kControl | kOption},
        {Syntax::gtk, "Home", "home", 0},
        {Syntax::gtk, "Print", nullptr, 0},
        {Syntax::gtk, "<Super>KP_Left", nullptr, 0},
        {Syntax::gtk, "XF86AudioMute", nullptr, 0},
        {Syntax::gtk, "<Alt>Escape", nullptr, 0},
        {Syntax::gtk, "<Super>Insert", nullptr, 0},
        {Syntax::gtk, "<Alt>F21", nullptr, 0},
        {Syntax::gtk, "<Hyper>a", nullptr, 0}, // a fifth modifier never matches a recording
        {Syntax::gtk, "<Release>a", nullptr, 0},
        {Syntax::gtk, "<Control><Alt>", nullptr, 0},
        {Syntax::gtk, "<Control", nullptr, 0},
        {Syntax::gtk, "disabled", nullptr, 0},
        {Syntax::gtk, "", nullptr, 0},
        // KDE Plasma.
        {Syntax::kde, "Ctrl+Alt+Left", "leftarrow", kControl | kOption},
        {Syntax::kde, "Meta+Up", "uparrow", kCommand},
        {Syntax::kde, "Meta+Shift+Right", "rightarrow", kCommand | kShift},
        {Syntax::kde, "Meta+Ctrl+Shift+Down", "downarrow", kCommand | kControl | kShift},
        {Syntax::kde, "Alt+Shift+Backtab", "tab", kOption | kShift},
        {Syntax::kde, "Ctrl+F1", "f1", kControl},
        {Syntax::kde, "Meta+PgUp", "pageup", kCommand},
        {Syntax::kde, "Meta+PgDown", "pagedown", kCommand},
        {Syntax::kde, "Ctrl+Alt+Del", "forwarddelete", kControl | kOption},
        {Syntax::kde, "Alt+Space", "space", kOption},
        {Syntax::kde, "Ctrl+Alt+T", "t", kControl | kOption},
        {Syntax::kde, "Meta++", "equal", kCommand | kShift},
        {Syntax::kde, "Meta+=", "equal", kCommand},
        {Syntax::kde, "Meta+-", "minus", kCommand},
        {Syntax::kde, "Alt+`", "grave", kOption},
        {Syntax::kde, "Alt+~", "grave", kOption | kShift},
        {Syntax::kde, "Ctrl+!", "1", kControl | kShift},
        {Syntax::kde, "Win+E", "e", kCommand},
        {Syntax::kde, "Meta+Ctrl+Esc", nullptr, 0},
        {Syntax::kde, "Print", nullptr, 0},
        {Syntax::kde, "Volume Up", nullptr, 0},
        {Syntax::kde, "Screensaver", nullptr, 0},
        {Syntax::kde, "Ctrl+Num+5", nullptr, 0}, // the keypad's
        {Syntax::kde, "Ctrl+Alt+", nullptr, 0},
        // Openbox.
        {Syntax::openbox, "C-A-Left", "leftarrow", kControl | kOption},
        {Syntax::openbox, "W-d", "d", kCommand},
        {Syntax::openbox, "S-A-Right", "rightarrow", kShift | kOption},
        {Syntax::openbox, "W-S-Up", "uparrow", kCommand | kShift},
        {Syntax::openbox, "A-F4", "f4", kOption},
        {Syntax::openbox, "W-F1", "f1", kCommand},
        {Syntax::openbox, "A-space", "space", kOption},
        {Syntax::openbox, "A-S-Tab", "tab", kOption | kShift},
        {Syntax::openbox, "C-A-Tab", "tab", kControl | kOption},
        {Syntax::openbox, "Mod4-e", "e", kCommand},
        {Syntax::openbox, "Mod1-Tab", "tab", kOption},
        {Syntax::openbox, "M-x", "x", kCommand},
        {Syntax::openbox, "C-minus", "minus", kControl},
        {Syntax::openbox, "C--", "minus", kControl},
        {Syntax::openbox, "H-a", nullptr, 0},
        {Syntax::openbox, "A-Escape", nullptr, 0},
        {Syntax::openbox, "Print", nullptr, 0},
        {Syntax::openbox, "C-A-", nullptr, 0},
        {Syntax::openbox, "Q-a", nullptr, 0},
    };
    // A null key means parse must return nullopt for that text, whatever the syntax.
    for (const Case& c : cases) {
        const auto parsed = LatDesktopHotkeys::parse(QString::fromUtf8(c.text), c.syntax);
        if (!c.key) {
            EXPECT_EQ(parsed, std::nullopt) << c.text;
            continue;
        }
        // ASSERT that the expected name is in the table first, so a typo in the cases fails here
        // instead of comparing against 0xffff.
        ASSERT_NE(code(c.key), 0xffff) << c.key;
        EXPECT_EQ(parsed, (LatDesktopHotkeys::Keys{code(c.key), c.modifiers})) << c.text;
    }
}

// Which desktop

TEST(DesktopShortcuts, TheSessionNamesTheDesktop)
{
    // A Session holds the desktop, the settings source to read and, for Openbox-based sessions,
    // the name of its config file.
    const Session gnome{LatDesktop::gnome, Source::gnome, {}};
    // Reads GNOME's settings without naming a known desktop, as Budgie, Unity and Pantheon
    // sessions expect below.
    const Session gnomeFamily{LatDesktop::none, Source::gnome, {}};
    const Session kde{LatDesktop::kdePlasma, Source::kde, {}};
    // Default-constructed: no desktop, no source, no file. This is what unknown or empty values
    // must give.
    const Session none;
    const struct
    {
        const char* current;
        const char* session; // XDG_SESSION_DESKTOP, read only without XDG_CURRENT_DESKTOP
        Session expected;
    } cases[] = {
        {"GNOME", nullptr, gnome},
        {"ubuntu:GNOME", nullptr, gnome},
        {"gnome", nullptr, gnome},
        {"GNOME-Flashback:GNOME", nullptr, gnome},
        {"Budgie:GNOME", nullptr, gnomeFamily},
        {"Unity", nullptr, gnomeFamily},
        {"Pantheon", nullptr, gnomeFamily},
        {"KDE", nullptr, kde},
        {"XFCE", nullptr, {LatDesktop::xfce, Source::xfce, {}}},
        {"X-Cinnamon", nullptr, {LatDesktop::cinnamon, Source::cinnamon, {}}},
        {"MATE", nullptr, {LatDesktop::mate, Source::mate, {}}},
        {"openbox", nullptr, {LatDesktop::openbox, Source::openbox, "rc.xml"}},
        {"LXDE", nullptr, {LatDesktop::openbox, Source::openbox, "lxde-rc.xml"}},
        {"LXQt", nullptr, {LatDesktop::lxqt, Source::lxqt, "rc.xml"}},
        {"sway:wlroots:KDE", nullptr, kde}, // the first entry that names a known desktop
        {"sway", "gnome", none},            // a set XDG_CURRENT_DESKTOP is the answer
        {"Hyprland", nullptr, none},
        {"::", nullptr, none},
        {nullptr, "plasmawayland", kde},
        {nullptr, "/usr/share/xsessions/cinnamon2d", {LatDesktop::cinnamon, Source::cinnamon, {}}},
        {nullptr, "gnome-xorg", gnome},
        {nullptr, "lxqt", {LatDesktop::lxqt, Source::lxqt, "rc.xml"}},
        {nullptr, "i3", none},
        {nullptr, nullptr, none},
    };
    // Each case starts from a fresh isolated home and then sets only the variables it gives. A
    // null field sets nothing.
    for (const auto& c : cases) {
        LatTestEnv::isolateHome();
        if (c.current)
            qputenv("XDG_CURRENT_DESKTOP", c.current);
        if (c.session)
            qputenv("XDG_SESSION_DESKTOP", c.session);
        // The failure message names both variables, with '-' for one left unset.
        EXPECT_EQ(LinuxDesktopShortcuts::currentSession(), c.expected)
            << (c.current ? c.current : "-") << " / " << (c.session ? c.session : "-");
    }
    // DESKTOP_SESSION, the older name, comes last.
    LatTestEnv::isolateHome();
    // With neither of the two newer variables set, DESKTOP_SESSION alone decides, here giving
    // Xfce.
    qputenv("DESKTOP_SESSION", "xfce");
    EXPECT_EQ(LinuxDesktopShortcuts::currentSession().desktop, LatDesktop::xfce);
}

// Each desktop's files

TEST(DesktopShortcuts, KdeEntriesTheUsersOverTheSystems)
{
    // Only the system's kglobalshortcutsrc at first. Each value there holds the active keys, the
    // default keys and a friendly name, and the friendly name becomes the shortcut's name.
    ConfigFolders folders("KDE");
    writeFile(folders.system + QStringLiteral("/kglobalshortcutsrc"),
              fixture(QStringLiteral("kde/kglobalshortcutsrc")));

    LatDesktopShortcutList list = readNow();
    EXPECT_EQ(list.desktop, LatDesktop::kdePlasma);
    // Every KDE shortcut in this test is written in KDE syntax and lands on the shortcuts page.
    const auto kde = [](const char* keys, const char* name) {
        return LatDesktopShortcut{QString::fromUtf8(keys), QString::fromUtf8(name), Syntax::kde, Page::shortcuts};
    };
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Switch One Desktop to the Left"),
              (QList<LatDesktopShortcut>{kde("Meta+Ctrl+Left", "Switch One Desktop to the Left")}));
    // Several shortcuts in the active field, apart at tabs.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Zoom In"),
              (QList<LatDesktopShortcut>{kde("Meta++", "Zoom In"), kde("Meta+=", "Zoom In")}));
    // Two keys separated by a tab in the active field give two shortcuts in file order.
    // Screensaver is kept although it parses to no combination.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Lock Session"),
              (QList<LatDesktopShortcut>{kde("Meta+L", "Lock Session"), kde("Screensaver", "Lock Session")}));
    // "none" is off, even where the default has keys; the component's name is no shortcut.
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "Shut Down Without Confirmation").isEmpty());
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "KWin").isEmpty());
    // An application's launcher: named by its desktop entry where there is one, else its id.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "org.kde.konsole"),
              (QList<LatDesktopShortcut>{kde("Ctrl+Alt+T", "org.kde.konsole")}));
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "RectangularRegionScreenShot"),
              (QList<LatDesktopShortcut>{kde("Meta+Shift+Print", "RectangularRegionScreenShot")}));

    // A Konsole entry in the user's applications folder names org.kde.konsole's launcher from the
    // next read on.
    writeFile(LatTestEnv::home() + QStringLiteral("/.local/share/applications/org.kde.konsole.desktop"),
              "[Desktop Entry]\nType=Application\nName=Konsole\nExec=konsole\n");
    // The user's file changes two entries, adds one with KConfig's escapes, and has lines that
    // aren't entries.
    writeFile(folders.user + QStringLiteral("/kglobalshortcutsrc"), R"(stray=Meta+K,Meta+K,Before Any Group
[kwin]
Switch One Desktop to the Left=Ctrl+Alt+Left,Meta+Ctrl+Left,Switch One Desktop to the Left
Window Close=none,Alt+F4,Close Window
no equals sign here
=Meta+J,Meta+J,No Key
[unclosed
Lost=Meta+U,Meta+U,After A Broken Group

[kwin]
Escaped=\sMeta+Y\tMeta+Shift+Y,none,Name\\, with a comma
)");
    // Re-read with the user's file present. Its entries replace the system's entry by entry, while
    // the system's other entries stay.
    list = readNow();
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Switch One Desktop to the Left"),
              (QList<LatDesktopShortcut>{kde("Ctrl+Alt+Left", "Switch One Desktop to the Left")}));
    // An active field of none turns Close Window off although its default field still lists
    // Alt+F4.
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "Close Window").isEmpty());
    // \s is a leading space and \t separates the keys, giving Meta+Y and Meta+Shift+Y. The \, in
    // the friendly name is a literal comma rather than a field break.
    EXPECT_EQ(
        latShortcutsNamed(list.shortcuts, "Name, with a comma"),
        (QList<LatDesktopShortcut>{kde("Meta+Y", "Name, with a comma"), kde("Meta+Shift+Y", "Name, with a comma")}));
    // A line before any group, one with an empty key and one after the unclosed [unclosed header
    // each give nothing. The later [kwin] header starts groups again.
    for (const char* stray : {"Before Any Group", "No Key", "After A Broken Group"})
        EXPECT_TRUE(latShortcutsNamed(list.shortcuts, stray).isEmpty()) << stray;
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Konsole"), (QList<LatDesktopShortcut>{kde("Ctrl+Alt+T", "Konsole")}));
    // Everything else still comes from the system's file.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Switch to Desktop 1"),
              (QList<LatDesktopShortcut>{kde("Ctrl+F1", "Switch to Desktop 1")}));
}

TEST(DesktopShortcuts, XfceCustomSetsOverTheDefaults)
{
    // Only the system's copy of the channel file at first, under the system config folder's xfconf
    // path.
    ConfigFolders folders("XFCE");
    const QString channel = QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml");
    writeFile(folders.system + channel, fixture(QStringLiteral("xfce/xfce4-keyboard-shortcuts.xml")));

    LatDesktopShortcutList list = readNow();
    EXPECT_EQ(list.desktop, LatDesktop::xfce);
    // Commands land on the shortcuts page and xfwm4 actions on the window-manager page, both in
    // GTK syntax.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Terminal Emulator"),
              (QList<LatDesktopShortcut>{{"<Primary><Alt>t", "Terminal Emulator", Syntax::gtk, Page::shortcuts}}));
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Left workspace"),
              (QList<LatDesktopShortcut>{{"<Primary><Alt>Left", "Left workspace", Syntax::gtk, Page::windowManager}}));
    // The custom set alone counts (the fixture's custom sets repeat the defaults), and the keys
    // that only act inside a move or a window cycle ("Left", "Cancel", "Up" in the settings) are
    // none.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "xflock4").size(), 1);
    for (const char* inside : {"Left", "Cancel", "Up", "left_key", "cancel_key", "up_key"})
        EXPECT_TRUE(latShortcutsNamed(list.shortcuts, inside).isEmpty()) << inside;
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "true").isEmpty()); // a property's own setting

    // The user's copy changes the application shortcuts; the window manager's still come from
    // the system's file.
    writeFile(folders.user + channel, R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-keyboard-shortcuts" version="1.0">
  <property name="commands" type="empty">
    <property name="default" type="empty">
      <property name="&lt;Primary&gt;&lt;Alt&gt;t" type="string" value="exo-open --launch TerminalEmulator"/>
    </property>
    <property name="custom" type="empty">
      <property name="&lt;Super&gt;t" type="string" value="xfce4-terminal"/>
      <property name="&lt;Super&gt;x" type="string" value=""/>
      <property name="" type="string" value="no-keys"/>
      <property name="override" type="bool" value="true"/>
    </property>
  </property>
</channel>
)");
    // The user's custom group replaces the system's commands. Its default group is ignored, and
    // <Super>x with an empty command and the entry with an empty name are dropped. override is a
    // setting, not a shortcut.
    list = readNow();
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "xfce4-terminal"),
              (QList<LatDesktopShortcut>{{"<Super>t", "xfce4-terminal", Syntax::gtk, Page::shortcuts}}));
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "Terminal Emulator").isEmpty());
    EXPECT_TRUE(latShortcutsNamed(list.shortcuts, "no-keys").isEmpty());
    // The user's file has no xfwm4 property, so the window manager's keys still come from the
    // system's file.
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, "Left workspace").size(), 1);
    // Counted over the whole list rather than by name: only <Super>t may remain on the shortcuts
    // page.
    int applicationShortcuts = 0;
    for (const LatDesktopShortcut& s : list.shortcuts)
        applicationShortcuts += s.page == Page::shortcuts;
    EXPECT_EQ(applicationShortcuts, 1);
}

TEST(DesktopShortcuts, OpenboxKeybindsByTheirAction)
{
    ConfigFolders folders("openbox");
    // The fixture goes into the user's openbox folder. Under an openbox session the file read is
    // rc.xml, as the session table gives.
    writeFile(folders.user + QStringLiteral("/openbox/rc.xml"), fixture(QStringLiteral("openbox/rc.xml")));

    const LatDesktopShortcutList list = readNow();
    EXPECT_EQ(list.desktop, LatDesktop::openbox);
    const auto ob = [](const char* keys, const char* name) {
        return LatDesktopShortcut{QString::fromUtf8(keys), QString::fromUtf8(name), Syntax::openbox, Page::shortcuts};
    };
    // The fixture yields 25 keybinds. Each name is the action's name followed by its argument, so
    // GoToDesktop with <to>left</to> becomes "GoToDesktop left".
    ASSERT_EQ(list.shortcuts.size(), 25);
    EXPECT_EQ(list.shortcuts[0], ob("C-A-Left", "GoToDesktop left"));
    EXPECT_EQ(list.shortcuts[8], ob("W-F1", "GoToDesktop 1"));
    EXPECT_EQ(list.shortcuts[12], ob("W-d", "ToggleShowDesktop"));
    EXPECT_EQ(list.shortcuts[14], ob("A-Escape", "Lower")); // the first of its actions
    EXPECT_EQ(list.shortcuts[15], ob("A-space", "ShowMenu client-menu"));
    EXPECT_EQ(list.shortcuts[16], ob("A-Tab", "NextWindow"));
    EXPECT_EQ(list.shortcuts[18], ob("C-A-Tab", "NextWindow"));
    EXPECT_EQ(list.shortcuts[19], ob("W-S-Right", "DirectionalCycleWindows right"));
    EXPECT_EQ(list.shortcuts[23], ob("W-e", "Execute kfmclient openProfile filemanagement"));
    EXPECT_EQ(list.shortcuts[24], ob("Print", "Execute scrot"));

    // A chain's first key is taken by itself; keybinds outside <keyboard> are none.
    const auto chain = LinuxDesktopShortcuts::parseOpenbox(R"(<openbox_config><keyboard>
        <keybind key="C-a"><keybind key="b"><action name="Execute"><command>xterm</command></action></keybind></keybind>
        <keybind key="  W-r   x "><action name="Reconfigure"/></keybind>
        <keybind><action name="Exit"/></keybind>
      </keyboard><mouse><keybind key="W-q"><action name="Exit"/></keybind></mouse></openbox_config>)");
    // Only C-a is taken from the chain, not the nested b. The key attribute is trimmed and cut at
    // its first space, so "  W-r   x " gives W-r. A keybind without a key and the one in the mouse
    // section give nothing.
    EXPECT_EQ(chain, (QList<LatDesktopShortcut>{ob("C-a", "Execute xterm"), ob("W-r", "Reconfigure")}));
    // Unclosed XML yields nullopt, which differs from a well-formed file that holds no keybinds.
    EXPECT_EQ(LinuxDesktopShortcuts::parseOpenbox("<openbox_config><keyboard><keybind key=\"W-a\">"), std::nullopt);
}

TEST(DesktopShortcuts, OpenboxFilesByTheSession)
{
    // An LXDE session's own Openbox file is lxde-rc.xml. Each step below adds or breaks one file
    // and checks whose first keybind is read.
    ConfigFolders folders("LXDE");
    const QByteArray one
        = R"(<openbox_config><keyboard><keybind key="W-1"><action name="One"/></keybind></keyboard></openbox_config>)";
    const QByteArray two
        = R"(<openbox_config><keyboard><keybind key="W-2"><action name="Two"/></keybind></keyboard></openbox_config>)";
    const QByteArray three
        = R"(<openbox_config><keyboard><keybind key="W-3"><action name="Three"/></keybind></keyboard></openbox_config>)";
    // With only the system's rc.xml present, LXDE falls back to it.
    writeFile(folders.system + QStringLiteral("/openbox/rc.xml"), one);
    EXPECT_EQ(readNow().shortcuts.value(0).name, "One");
    writeFile(folders.user + QStringLiteral("/openbox/rc.xml"), two); // another session's file
    EXPECT_EQ(readNow().shortcuts.value(0).name, "One");
    writeFile(folders.user + QStringLiteral("/openbox/lxde-rc.xml"), three);
    // The user's lxde-rc.xml wins over the system's rc.xml.
    EXPECT_EQ(readNow().shortcuts.value(0).name, "Three");
    // A file that isn't XML is passed over, as Openbox passes over it.
    writeFile(folders.user + QStringLiteral("/openbox/lxde-rc.xml"), "<openbox_config><keyboard>");
    // With the user's lxde-rc.xml broken, the fallback is the system's rc.xml, not the user's
    // rc.xml that belongs to another session.
    EXPECT_EQ(readNow().shortcuts.value(0).name, "One");
    qputenv("XDG_CURRENT_DESKTOP", "openbox");
    // Under an openbox session the user's rc.xml is the session's own file and wins. value(0)
    // returns an empty shortcut for an empty list, so an empty read fails the comparison instead
    // of crashing.
    EXPECT_EQ(readNow().shortcuts.value(0).name, "Two");
}

// Plasma 6 keeps an application's default keys in its desktop entry and writes
// kglobalshortcutsrc only for the keys the user changed; Plasma 5 writes the component whole.
TEST(DesktopShortcuts, KdeApplicationsDeclareTheirKeysTheUsersFileChangesThem)
{
    using Keys = QStringList;
    // The keys the three installed fixtures declare, by the name each shows. An empty list means
    // the name exists but declares no keys. Each case starts from this table and lists only what
    // it changes.
    const QList<std::pair<const char*, Keys>> declared{
        {"Konsole", {"Ctrl+Alt+T"}},
        {"Open a New Window", {}},
        {"Spectacle", {"Print"}},
        {"Capture Entire Desktop", {"Shift+Print"}},
        {"Capture Current Monitor", {}},
        {"Capture Rectangular Region", {"Meta+Shift+Print"}},
        {"KRunner", {"Alt+Space", "Alt+F2", "Search"}},
        {"Run command on clipboard contents", {"Alt+Shift+F2"}},
    };
    struct Case
    {
        const char* what;
        const char* userFile;                              // the user's kglobalshortcutsrc; null: none
        std::function<void(const ConfigFolders&)> entries; // more entries, or null
        QList<std::pair<const char*, Keys>> changed;       // the names whose keys differ from `declared`
        const char* locale = nullptr;
    };
    // Builds a setup step that writes text under the user's or the system's data folder. [=]
    // copies folder, name and text into the closure, so it outlives the call that made it.
    const auto entry = [](const char* folder, const char* name, QByteArray text) {
        return [=](const ConfigFolders& f) {
            writeFile((QLatin1String(folder) == QLatin1String("user") ? f.userData : f.systemData) + QLatin1Char('/')
                          + QLatin1String(name),
                      text);
        };
    };
    const Case cases[] = {
        {"no file: the keys the entries declare", nullptr, nullptr, {}},
        {"Plasma 6: a key changed",
         "[services][org.kde.konsole.desktop]\n_launch=Meta+Return\n",
         nullptr,
         {{"Konsole", {"Meta+Return"}}}},
        {"Plasma 6: \"none\" takes the declared key away, a tab-separated list replaces them all",
         "[services][org.kde.konsole.desktop]\n_launch=none\n\n[services][org.kde.krunner.desktop]\n"
         "_launch=Alt+F2\\tSearch\n",
         nullptr,
         {{"Konsole", {}}, {"KRunner", {"Alt+F2", "Search"}}}},
        {"Plasma 6: an action's key given and taken; one for an action the entry lacks is none",
         "[services][org.kde.spectacle.desktop]\nCurrentMonitorScreenShot=Meta+Alt+Print\n"
         "RectangularRegionScreenShot=none\nNoSuchAction=Meta+U\n",
         nullptr,
         {{"Capture Current Monitor", {"Meta+Alt+Print"}}, {"Capture Rectangular Region", {}}, {"NoSuchAction", {}}}},
        {"Plasma 5: the component's own group, written out whole",
         "[org.kde.konsole.desktop]\n_k_friendly_name=Konsole\n_launch=Ctrl+Alt+K,Ctrl+Alt+T,Konsole\n",
         nullptr,
         {{"Konsole", {"Ctrl+Alt+K"}}}},
        {"the names as the entries give them in the user's language",
         nullptr,
         nullptr,
         {{"Einen rechteckigen Bereich aufnehmen", {"Meta+Shift+Print"}},
          {"Befehl mit dem Inhalt der Zwischenablage ausf\u00FChren", {"Alt+Shift+F2"}},
          {"Capture Rectangular Region", {}},
          {"Run command on clipboard contents", {}},
          {"Capture Entire Desktop", {}},
          {"Die gesamte Arbeitsfl\u00E4che aufnehmen", {"Shift+Print"}}},
         "de_DE"},
        {"the user's own entry that declares nothing hides the system's",
         nullptr,
         entry("user", "applications/org.kde.konsole.desktop", "[Desktop Entry]\nType=Application\nName=Konsole\n"),
         {{"Konsole", {}}}},
        {"a hidden entry hides the system's",
         nullptr,
         entry("user", "applications/org.kde.konsole.desktop",
               "[Desktop Entry]\nType=Application\nName=Konsole\nHidden=true\nX-KDE-Shortcuts=Meta+K\n"),
         {{"Konsole", {}}}},
        {"an application only another desktop shows",
         nullptr,
         [](const ConfigFolders& f) {
             // OnlyShowIn without KDE keeps Gnome Only and its Meta+G out of a Plasma session.
             writeFile(f.systemData + QStringLiteral("/applications/gnome-only.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Gnome Only\nOnlyShowIn=GNOME;\n"
                       "X-KDE-Shortcuts=Meta+G\n");
             // NotShowIn that lists KDE keeps Not KDE out as well.
             writeFile(f.systemData + QStringLiteral("/applications/not-kde.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Not KDE\nNotShowIn=XFCE;KDE;\n"
                       "X-KDE-Shortcuts=Meta+N\n");
             // OnlyShowIn that names KDE among others keeps KDE Too and its Meta+J.
             writeFile(f.systemData + QStringLiteral("/applications/kde-too.desktop"),
                       "[Desktop Entry]\nType=Application\nName=KDE Too\nOnlyShowIn=GNOME;KDE;\n"
                       "X-KDE-Shortcuts=Meta+J\n");
         },
         {{"Gnome Only", {}}, {"Not KDE", {}}, {"KDE Too", {"Meta+J"}}}},
        {"a kglobalaccel entry marked NoDisplay",
         nullptr,
         entry("user", "kglobalaccel/org.kde.krunner.desktop",
               "[Desktop Entry]\nType=Application\nName=KRunner\nNoDisplay=true\nX-KDE-Shortcuts=Alt+Space\n"),
         {{"KRunner", {}}, {"Run command on clipboard contents", {}}}},
        {"a subfolder's entry has its id with a dash",
         "[services][kde-org.example.tool.desktop]\n_launch=Meta+Z\n",
         entry("system", "applications/kde/org.example.tool.desktop",
               "[Desktop Entry]\nType=Application\nName=Tool\nX-KDE-Shortcuts=Meta+Y\n"),
         {{"Tool", {"Meta+Z"}}}},
        {"entries in the way: garbage, over the size cap, a FIFO, a folder",
         nullptr,
         [](const ConfigFolders& f) {
             const QString applications = f.systemData + QStringLiteral("/applications/");
             // The explicit length keeps the leading NUL byte instead of ending the text there.
             writeFile(applications + QStringLiteral("garbage.desktop"),
                       QByteArray("\0\xff[Desktop Entry\nX-KDE-Shortcuts=\n[[[==,,\t", 40));
             // A well-formed entry whose trailing comment line pads it past maxEntryBytes, so only
             // its size can keep Huge out.
             writeFile(applications + QStringLiteral("huge.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Huge\nX-KDE-Shortcuts=Meta+H\n#"
                           + QByteArray(LatKdeServiceShortcuts::maxEntryBytes, 'x'));
             // A FIFO named like an entry. It must be passed over without being opened for
             // reading, or the read would wait for a writer.
             ASSERT_EQ(::mkfifo(QFile::encodeName(applications + QStringLiteral("fifo.desktop")).constData(), 0600), 0);
             // A folder with an entry's name, which must be passed over as not a file.
             QDir().mkpath(applications + QStringLiteral("folder.desktop"));
         },
         {{"Huge", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh home holding the three fixture entries, then its own user file
        // and extra entries.
        ConfigFolders folders("KDE");
        installKdeEntries(folders.systemData);
        if (c.userFile)
            writeFile(folders.user + QStringLiteral("/kglobalshortcutsrc"), c.userFile);
        if (c.entries)
            c.entries(folders);
        // The default locale is saved and put back right after the read, so the de_DE case doesn't
        // leave later cases in German.
        const QLocale before;
        if (c.locale)
            QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        QElapsedTimer timer;
        timer.start();
        const LatDesktopShortcutList list = readNow();
        // The read must take less than two seconds despite garbage, the oversized entry, the FIFO
        // and the folder.
        EXPECT_LT(timer.elapsed(), 2000);
        QLocale::setDefault(before);
        EXPECT_EQ(list.desktop, LatDesktop::kdePlasma);
        // The expected rows are the case's changed rows followed by each declared row the case
        // doesn't name. In the Plasma 5 case, Konsole expects Ctrl+Alt+K and the other seven rows
        // keep their declared keys.
        QList<std::pair<const char*, Keys>> expected = c.changed;
        for (const auto& [name, keys] : declared) {
            const bool changed = std::any_of(c.changed.cbegin(), c.changed.cend(),
                                             [&](const auto& row) { return qstrcmp(row.first, name) == 0; });
            if (!changed)
                expected.append({name, keys});
        }
        // keysNamed keeps the list's order, so a row with several keys, such as KRunner's three,
        // also checks their order.
        for (const auto& [name, keys] : expected)
            EXPECT_EQ(keysNamed(list.shortcuts, QString::fromUtf8(name)), keys) << name;
        for (const LatDesktopShortcut& s : list.shortcuts) {
            EXPECT_EQ(s.syntax, Syntax::kde) << s.keys.toStdString();
            EXPECT_EQ(s.page, Page::shortcuts) << s.keys.toStdString();
        }
    }
}

// The entries are kept between reads; each change to them shows at the next read all the same.
TEST(DesktopShortcuts, KdeEntriesAreReadAgainWhenTheyChange)
{
    ConfigFolders folders("KDE");
    installKdeEntries(folders.systemData);
    const QString applications = folders.systemData + QStringLiteral("/applications");
    const QString konsole = applications + QStringLiteral("/org.kde.konsole.desktop");
    // Installed long ago, as the read trusts a time only once it is past.
    for (const QString& path : {konsole, applications + QStringLiteral("/org.kde.spectacle.desktop"), applications,
                                folders.systemData + QStringLiteral("/kglobalaccel/org.kde.krunner.desktop"),
                                folders.systemData + QStringLiteral("/kglobalaccel")})
        dateBack(path);
    // One reader for every step, so whatever the first read remembers is kept across the changes
    // below.
    LinuxDesktopShortcuts reader;
    EXPECT_EQ(keysNamed(reader.current().shortcuts, "Konsole"), QStringList{"Ctrl+Alt+T"});

    const struct
    {
        const char* what;
        std::function<void()> change;
        const char* name;
        QStringList keys;
    } steps[] = {
        {"an entry edited in place",
         [&] {
             // Rewritten through the same open file, so the path keeps its inode. resize trims the
             // file to the new text's exact length.
             QFile file(konsole);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray text = file.readAll();
             text.replace("X-KDE-Shortcuts=Ctrl+Alt+T", "X-KDE-Shortcuts=Meta+Return");
             ASSERT_TRUE(file.seek(0));
             file.write(text);
             file.resize(text.size());
         },
         "Konsole",
         {"Meta+Return"}},
        {"again, at once",
         [&] { writeFile(konsole, fixture("kde/applications/org.kde.konsole.desktop")); },
         "Konsole",
         {"Ctrl+Alt+T"}},
        {"again within the same tick of the file system's clock: same size, same time",
         [&] {
             // The stored key is swapped for one of the same length, and utimensat puts back the
             // times from before the write. Size and times then match the previous step's file, so
             // only the content differs.
             struct stat before
             {};
             ASSERT_EQ(::stat(QFile::encodeName(konsole).constData(), &before), 0);
             QByteArray text = fixture("kde/applications/org.kde.konsole.desktop");
             text.replace("X-KDE-Shortcuts=Ctrl+Alt+T", "X-KDE-Shortcuts=Ctrl+Alt+Y");
             writeFile(konsole, text);
             // times[0] is the access time and times[1] the modification time, both taken from
             // before the write.
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(konsole).constData(), times, 0), 0);
         },
         "Konsole",
         {"Ctrl+Alt+Y"}},
        {"an entry added",
         [&] {
             // A new file in the dated applications folder, which changes that folder's time.
             writeFile(applications + QStringLiteral("/org.example.new.desktop"),
                       "[Desktop Entry]\nType=Application\nName=New\nX-KDE-Shortcuts=Meta+N\n");
         },
         "New",
         {"Meta+N"}},
        {"an entry removed", [&] { ASSERT_TRUE(QFile::remove(konsole)); }, "Konsole", {}},
        {"a folder removed",
         [&] { ASSERT_TRUE(QDir(folders.systemData + QStringLiteral("/kglobalaccel")).removeRecursively()); },
         "KRunner",
         {}},
        {"an entry that didn't declare keys now does",
         [&] {
             // Plain is read once while it declares nothing, then given a key. An entry remembered
             // as keyless must still be looked at again.
             writeFile(applications + QStringLiteral("/org.example.plain.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Plain\n");
             reader.current();
             writeFile(applications + QStringLiteral("/org.example.plain.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Plain\nX-KDE-Shortcuts=Meta+P\n");
         },
         "Plain",
         {"Meta+P"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(keysNamed(reader.current().shortcuts, step.name), step.keys);
    }
    // What no step changed still comes from the first read.
    EXPECT_EQ(keysNamed(reader.current().shortcuts, "Capture Rectangular Region"), QStringList{"Meta+Shift+Print"});
}

// LXQt's global keys daemon, and the Openbox that the session runs, each with its own settings.
TEST(DesktopShortcuts, LxqtGlobalKeysAndItsOpenbox)
{
    // LXQt's global-keys daemon writes keys such as Control+Alt+T, which are read with the KDE
    // syntax.
    const auto lx = [](const char* keys, const char* name) {
        return LatDesktopShortcut{QString::fromUtf8(keys), QString::fromUtf8(name), Syntax::kde, Page::shortcuts};
    };
    // Openbox keys read under LXQt land on the window-manager page, unlike those in an Openbox
    // session.
    const auto ob = [](const char* keys, const char* name) {
        return LatDesktopShortcut{QString::fromUtf8(keys), QString::fromUtf8(name), Syntax::openbox,
                                  Page::windowManager};
    };
    // The system fixture's shortcuts in file order. Two may share a name, as the two brightness
    // keys do.
    const QList<LatDesktopShortcut> systemKeys{
        lx("Control+Alt+T", "QTerminal"),
        lx("Shift+Control+F6", "\u2600 \u2193"),
        lx("XF86MonBrightnessDown", "\u2600 \u2193"),
        lx("Control+Alt+E", "Pcmanfm"),
        lx("Control+Alt+I", "Web browser"),
        lx("Print", "screen shot"),
        lx("Control+Alt+L", "lockscreen"),
    };
    // The user fixture's shortcuts, which replace the system's list as a whole rather than key by
    // key.
    const QList<LatDesktopShortcut> userKeys{
        lx("Alt+F1", "Show/hide main menu"),
        lx("Meta+T", "Terminal, the drop-down one"),
        lx("Control+Alt+F", "pcmanfm-qt --new-window"),
        lx("Control+Alt+X", "Volume up"),
    };
    // The single shortcut that rc below yields.
    const QList<LatDesktopShortcut> openboxKeys{ob("C-A-Left", "GoToDesktop left")};
    const QByteArray rc = R"(<openbox_config><keyboard><keybind key="C-A-Left"><action name="GoToDesktop">)"
                          R"(<to>left</to></action></keybind></keyboard></openbox_config>)";
    const QString daemonFile = QStringLiteral("/lxqt/globalkeyshortcuts.conf");
    const QString sessionFile = QStringLiteral("/lxqt/session.conf");

    const struct
    {
        const char* what;
        std::function<void(const ConfigFolders&)> setup;
        QList<LatDesktopShortcut> expected;
    } cases[] = {
        {"the system's keys, and Openbox's", [](const ConfigFolders&) {}, systemKeys + openboxKeys},
        {"the user's file alone once there is one",
         [&](const ConfigFolders& f) { writeFile(f.user + daemonFile, fixture("lxqt/user-globalkeyshortcuts.conf")); },
         userKeys + openboxKeys},
        {"an empty user's file hides the system's too",
         [&](const ConfigFolders& f) { writeFile(f.user + daemonFile, ""); }, openboxKeys},
        {"a garbage user's file",
         [&](const ConfigFolders& f) {
             // The explicit length keeps the leading NUL byte.
             writeFile(f.user + daemonFile, QByteArray("\0\xff[[[==,,\t\n<<<\n[Meta%2BQ\nExec=x\n", 32));
         },
         openboxKeys},
        {"a system file that is a folder, as Debian 12 installs it",
         [&](const ConfigFolders& f) {
             // The loop wrote this file before setup. It is removed so a folder can take its path,
             // with the real file inside.
             QFile::remove(f.system + daemonFile);
             writeFile(f.system + daemonFile + QStringLiteral("/globalkeyshortcuts.conf"),
                       fixture("lxqt/globalkeyshortcuts.conf"));
         },
         openboxKeys},
        {"another window manager: no Openbox keys",
         [&](const ConfigFolders& f) { writeFile(f.user + sessionFile, "[General]\nwindow_manager=xfwm4\n"); },
         systemKeys},
        {"Openbox by its path",
         [&](const ConfigFolders& f) {
             // window_manager given as a full path still counts as Openbox, and the line before it
             // in [General] doesn't matter.
             writeFile(f.user + sessionFile, "[General]\nleave_confirmation=true\nwindow_manager=/usr/bin/openbox\n");
         },
         systemKeys + openboxKeys},
        {"the user's session over the system's",
         [&](const ConfigFolders& f) {
             writeFile(f.system + sessionFile, "[General]\nwindow_manager=openbox\n");
             writeFile(f.user + sessionFile, "[General]\nwindow_manager=kwin_x11\n");
         },
         systemKeys},
        {"the system's session where the user's names none",
         [&](const ConfigFolders& f) {
             writeFile(f.system + sessionFile, "[General]\nwindow_manager=xfwm4\n");
             // The user's window_manager sits under [Environment], not [General]. The system's
             // xfwm4 therefore decides, and no Openbox keys come.
             writeFile(f.user + sessionFile, "[Environment]\nwindow_manager=openbox\n");
         },
         systemKeys},
        {"Openbox reads its own rc.xml here, not an lxqt-rc.xml",
         [&](const ConfigFolders& f) {
             writeFile(f.user + QStringLiteral("/openbox/lxqt-rc.xml"),
                       R"(<openbox_config><keyboard><keybind key="W-x"><action name="Exit"/></keybind></keyboard>)"
                       R"(</openbox_config>)");
         },
         systemKeys + openboxKeys},
    };
    // Each case starts from the system's daemon file and rc.xml, which its setup may add to,
    // override or remove.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigFolders folders("LXQt");
        writeFile(folders.system + daemonFile, fixture("lxqt/globalkeyshortcuts.conf"));
        writeFile(folders.system + QStringLiteral("/openbox/rc.xml"), rc);
        c.setup(folders);
        const LatDesktopShortcutList list = readNow();
        EXPECT_EQ(list.desktop, LatDesktop::lxqt);
        // The whole list is compared, so order counts too: the daemon's keys come before
        // Openbox's.
        EXPECT_EQ(list.shortcuts, c.expected);
    }
}

// A file in the way: missing, a folder, a FIFO (which must not block the read), a dangling
// link, over the size cap, unreadable, or garbage. Each is passed over: the system's file, where
// there is one, stands in, and nothing fails or waits.
TEST(DesktopShortcuts, FilesThatCantBeReadArePassedOver)
{
    // Per desktop: where the user's and the system's files live under their config folders, and
    // which fixture fills them.
    const struct
    {
        const char* desktop;
        const char* userFile;
        const char* systemFixture;
        const char* systemFile;
    } desktops[] = {
        {"KDE", "kglobalshortcutsrc", "kde/kglobalshortcutsrc", "kglobalshortcutsrc"},
        {"XFCE", "xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml", "xfce/xfce4-keyboard-shortcuts.xml",
         "xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml"},
        {"openbox", "openbox/rc.xml", "openbox/rc.xml", "openbox/rc.xml"},
    };
    enum Kind { missing, folder, fifo, danglingLink, huge, unreadable, garbage };
    for (const auto& d : desktops) {
        for (const Kind kind : {missing, folder, fifo, danglingLink, huge, unreadable, garbage}) {
            if (kind == unreadable && ::geteuid() == 0)
                continue; // root reads it anyway
            ConfigFolders folders(d.desktop);
            const QString user = folders.user + QLatin1Char('/') + QLatin1String(d.userFile);
            const QString system = folders.system + QLatin1Char('/') + QLatin1String(d.systemFile);
            // The user file's parent folder is made for every kind, so the folder, FIFO or link
            // can be placed at the path.
            QDir().mkpath(user.section(QLatin1Char('/'), 0, -2));
            switch (kind) {
            case missing: break;
            case folder: QDir().mkpath(user); break;
            case fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(user).constData(), 0600), 0); break;
            // QFile::link(target, link): the link is made at the user's path and points at a .gone
            // file that doesn't exist.
            case danglingLink: ASSERT_TRUE(QFile::link(user + QStringLiteral(".gone"), user)); break;
            case huge: {
                // Well-formed up to the cap, so only the size keeps it out.
                QByteArray bytes = "<!--" + QByteArray(LinuxDesktopShortcuts::maxFileBytes, ' ') + "-->";
                writeFile(user, bytes);
                break;
            }
            // Written with real content and then given mode 0, so only the permissions keep it
            // out. Opening fails for anyone but root.
            case unreadable:
                writeFile(user, fixture(QLatin1String(d.systemFixture)));
                ::chmod(QFile::encodeName(user).constData(), 0);
                break;
            case garbage: writeFile(user, QByteArray("\0\xff\xfe[[[==,,\t\n<<<", 16)); break;
            }
            QElapsedTimer timer;
            timer.start();
            // With only the broken user file present, the read must give an empty list rather than
            // fail or wait.
            EXPECT_TRUE(readNow().shortcuts.isEmpty()) << d.desktop << " " << int(kind);
            // The system's copy then appears and must be read in place of the user's file.
            writeFile(system, fixture(QLatin1String(d.systemFixture)));
            const LatDesktopShortcutList list = readNow();
            // The timer spans both reads, and two seconds bounds them together.
            EXPECT_LT(timer.elapsed(), 2000) << d.desktop << " " << int(kind);
            EXPECT_GT(list.shortcuts.size(), 20) << d.desktop << " " << int(kind);
        }
    }
}

// Names as the desktop's settings show them

namespace {

// A list's entries as lines, "schema key: name", sorted; "(hidden)" for one the settings don't
// show; "no list" for none.
QStringList describe(const std::optional<LatKeybindingList::Entries>& entries)
{
    if (!entries)
        return {QStringLiteral("no list")};
    QStringList lines;
    // Each key holds a schema and a key name joined by a newline. It is shown here with a space,
    // as the expected lines are written.
    for (auto it = entries->constBegin(); it != entries->constEnd(); ++it)
        lines << QString(it.key()).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QStringLiteral(": ") + it->name
                     + (it->shown ? QString() : QStringLiteral(" (hidden)"));
    // Sorted, so the check doesn't depend on the order the entries are stored in.
    lines.sort();
    return lines;
}

// Sets a file's or folder's modification time an hour back, past the time in which a change
// could go unseen.
void age(const QString& path)
{
    // Both entries are set below: access and modification time, each an hour back.
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

// Sets XDG_DATA_DIRS to the given colon-separated list for the object's lifetime and unsets it at
// the end.
struct DataFolders
{
    explicit DataFolders(const QString& folders) { qputenv("XDG_DATA_DIRS", folders.toUtf8()); }
    ~DataFolders() { qunsetenv("XDG_DATA_DIRS"); }
};

} // namespace

// What the shortcut editor says for each kind of Xfce shortcut: a window manager action by its
// label on the settings' Keyboard tab (in words where the list has none), a command by the
// application it starts where that can be found, else as written.
TEST(DesktopShortcutNames, XfceShortcutsAsItsSettingsShowThem)
{
    // An Xfce session whose user channel below lists five commands and three window-manager
    // actions, each given a name by a different route.
    ConfigFolders folders("XFCE");
    const QString home = LatTestEnv::home();
    writeFile(folders.user + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml"),
              R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-keyboard-shortcuts" version="1.0">
  <property name="commands" type="empty">
    <property name="custom" type="empty">
      <property name="&lt;Primary&gt;&lt;Alt&gt;t" type="string" value="exo-open --launch TerminalEmulator"/>
      <property name="&lt;Super&gt;w" type="string" value="exo-open --launch WebBrowser"/>
      <property name="&lt;Primary&gt;&lt;Alt&gt;f" type="string" value="thunar"/>
      <property name="&lt;Super&gt;r" type="string" value="/usr/bin/xfce4-appfinder --collapsed"/>
      <property name="&lt;Primary&gt;&lt;Alt&gt;l" type="string" value="xflock4"/>
      <property name="override" type="bool" value="true"/>
    </property>
  </property>
  <property name="xfwm4" type="empty">
    <property name="custom" type="empty">
      <property name="&lt;Primary&gt;&lt;Alt&gt;Left" type="string" value="left_workspace_key"/>
      <property name="&lt;Primary&gt;&lt;Shift&gt;&lt;Alt&gt;Left" type="string" value="move_window_left_workspace_key"/>
      <property name="&lt;Primary&gt;&lt;Shift&gt;&lt;Alt&gt;Right" type="string" value="move_window_right_key"/>
    </property>
  </property>
</channel>
)");
    // Desktop entries in the system's and the user's data folders, one helper, and the preferred
    // applications: the user's terminal over the system's; the system's browser has no helper.
    writeFile(home + QStringLiteral("/usr-share/applications/thunar.desktop"),
              "[Desktop Entry]\nType=Application\nName=Thunar File Manager\nExec=thunar %F\n");
    // Found through the command's path, /usr/bin/xfce4-appfinder, even though the command also has
    // an argument.
    writeFile(home + QStringLiteral("/.local/share/applications/xfce4-appfinder.desktop"),
              "[Desktop Entry]\nType=Application\nName=Application Finder\nExec=xfce4-appfinder\n");
    // A helper for the terminal category. The user's helpers.rc below picks xfce4-terminal, whose
    // name is Xfce Terminal.
    writeFile(home + QStringLiteral("/usr-share/xfce4/helpers/xfce4-terminal.desktop"),
              "[Desktop Entry]\nType=X-XFCE-Helper\nName=Xfce Terminal\nX-XFCE-Category=TerminalEmulator\n");
    // The system's preferred applications. The user's file overrides only TerminalEmulator, so the
    // browser stays the system's choice, which has no helper and is named by its kind.
    writeFile(folders.system + QStringLiteral("/xfce4/helpers.rc"),
              "WebBrowser=firefox\nTerminalEmulator=debian-x-terminal-emulator\n");
    writeFile(folders.user + QStringLiteral("/xfce4/helpers.rc"),
              "# Preferred applications\nTerminalEmulator=xfce4-terminal\n");

    // The sentence endings for the two Xfce places, appended after each quoted name below.
    const QString commands = QStringLiteral(". One of them may stop working; you can change it in Settings \u203A "
                                            "Keyboard \u203A Application Shortcuts.");
    const QString windowManager = QStringLiteral(". One of them may stop working; you can change it in Settings "
                                                 "\u203A Window Manager \u203A Keyboard.");
    const struct
    {
        const char* keys;
        const char* name;
        QString sentence;
    } cases[] = {
        {"<Primary><Alt>t", "Xfce Terminal", commands},          // the preferred terminal's helper
        {"<Super>w", "Web Browser", commands},                   // a preferred browser without a helper
        {"<Primary><Alt>f", "Thunar File Manager", commands},    // the program's desktop entry
        {"<Super>r", "Application Finder", commands},            // by path, with arguments
        {"<Primary><Alt>l", "xflock4", commands},                // no desktop entry: the command
        {"<Primary><Alt>Left", "Left workspace", windowManager}, // the Keyboard tab's label
        {"<Primary><Shift><Alt>Left", "Move window to left workspace", windowManager},
        {"<Primary><Shift><Alt>Right", "Move window right", windowManager}, // not on the tab: in words
    };
    // Hotkeys from a fresh read. The eight shortcuts each have a key code, so eight hotkeys are
    // expected.
    const QList<SystemHotkey> hotkeys = LatDesktopHotkeys::hotkeys(readNow());
    EXPECT_EQ(hotkeys.size(), qsizetype(std::size(cases)));
    for (const auto& c : cases) {
        // value() throws if a case's keys fail to parse, which fails the test.
        const auto keys = LatDesktopHotkeys::parse(QString::fromUtf8(c.keys), Syntax::gtk).value();
        // Matched by key code and modifiers rather than by number, since the numbers follow read
        // order.
        const auto hotkey = std::find_if(hotkeys.begin(), hotkeys.end(), [&](const SystemHotkey& h) {
            return h.keyCode == keys.keyCode && h.modifiers == keys.modifiers;
        });
        ASSERT_NE(hotkey, hotkeys.end()) << c.keys;
        EXPECT_EQ(hotkey->name, QString::fromUtf8(c.name)) << c.keys;
        EXPECT_EQ(SystemHotkeys::conflictText(hotkey->name, hotkey->place),
                  "Xfce uses this for \u201C" + QString::fromUtf8(c.name) + "\u201D" + c.sentence)
            << c.keys;
    }

    // The entries found and those missing are remembered while their folder stays as it was; an
    // entry that comes, or changes, shows at the next read.
    const auto nameOf = [](const char* keys) {
        // Parses the keys, reads afresh, and returns the name of the hotkey with that combination,
        // or an empty string when none has it.
        const auto parsed = LatDesktopHotkeys::parse(QString::fromUtf8(keys), Syntax::gtk).value();
        for (const SystemHotkey& hotkey : LatDesktopHotkeys::hotkeys(readNow())) {
            if (hotkey.keyCode == parsed.keyCode && hotkey.modifiers == parsed.modifiers)
                return hotkey.name;
        }
        return QString();
    };
    const QString applications = home + QStringLiteral("/usr-share/applications");
    // Thunar's entry and the applications folder are dated back, so their times are already past
    // at the next read.
    age(applications + QStringLiteral("/thunar.desktop"));
    age(applications);
    // No xflock4 entry yet, so the command itself is the name.
    EXPECT_EQ(nameOf("<Primary><Alt>l"), QStringLiteral("xflock4"));
    // A new file changes the folder's time, and the next read must find Lock Screen.
    writeFile(applications + QStringLiteral("/xflock4.desktop"),
              "[Desktop Entry]\nType=Application\nName=Lock Screen\n");
    EXPECT_EQ(nameOf("<Primary><Alt>l"), QStringLiteral("Lock Screen"));
    // The empty string dates the applications folder itself.
    for (const char* file : {"", "/thunar.desktop", "/xflock4.desktop"})
        age(applications + QLatin1String(file));
    EXPECT_EQ(nameOf("<Primary><Alt>f"), QStringLiteral("Thunar File Manager"));
    // Rewriting an existing file leaves its folder's time alone. The new name must show through
    // the file's own time.
    writeFile(applications + QStringLiteral("/thunar.desktop"), "[Desktop Entry]\nType=Application\nName=Thunar\n");
    EXPECT_EQ(nameOf("<Primary><Alt>f"), QStringLiteral("Thunar"));
}

// GNOME's and MATE's keyboard settings read their lists from the data folders: each file a
// section, passed over when it isn't XML, names no section, or is another window manager's; a
// file name taken from the first folder that has it; a key keeping its first entry.
TEST(DesktopShortcutNames, TheListsTheKeyboardSettingsRead)
{
    // The first fixture folder, a relative entry, the second fixture folder and a folder that
    // doesn't exist. A file name is taken from the first folder that has it.
    DataFolders data(kFixtures + QStringLiteral("/keybindings/first:relative/ignored:") + kFixtures
                     + QStringLiteral("/keybindings/second:/nonexistent"));
    LatKeybindingList list;
    const QStringList gnome{
        "org.gnome.desktop.wm.keybindings begin-move: ", // listed, without a description
        "org.gnome.desktop.wm.keybindings switch-to-workspace-left: Move to workspace on the left",
        "org.gnome.desktop.wm.keybindings switch-to-workspace-up: Move to workspace above (hidden)",
        "org.gnome.desktop.wm.keybindings switch-windows-backward: Switch to previous window", // with its pair
        "org.gnome.desktop.wm.keybindings switch-windows: Switch windows",
        "org.gnome.mutter.keybindings toggle-tiled-left: View split on left",
        "org.gnome.settings-daemon.plugins.media-keys home: Home folder",
        "org.gnome.settings-daemon.plugins.media-keys search: Search",
        "org.gnome.shell.keybindings toggle-overview: Show the overview",
    };
    // begin-move has no description, so its name is empty. switch-to-workspace-up is listed but
    // not shown by the settings.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), gnome);
    // Read again with nothing changed: the same.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), gnome);
    // MATE's entries name a condition's schema, not the key's.
    EXPECT_EQ(describe(list.read(LatKeybindingList::mate())),
              (QStringList{"org.mate.Marco.global-keybindings show-desktop: Hide all normal windows and set focus to "
                           "the desktop",
                           "org.mate.Marco.global-keybindings switch-to-workspace-left: Switch to workspace on the "
                           "left of the current workspace"}));
}

// A file that changes, comes or goes shows at the next read, also once its folder and files have
// long been the same; no file that can be taken is no list at all.
TEST(DesktopShortcutNames, AListFileThatChangesIsReadAgain)
{
    // A temporary data folder alone, so only the files written here count.
    QTemporaryDir data;
    DataFolders folders(data.path());
    const QString folder = data.path() + QStringLiteral("/gnome-control-center/keybindings");
    // Wraps the given entries in one media-keys section.
    const auto section = [](const char* entries) {
        return QByteArray(R"(<KeyListEntries name="System" schema="org.gnome.settings-daemon.plugins.media-keys">)")
               + entries + "</KeyListEntries>";
    };
    const QString media = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys ");
    LatKeybindingList list;
    // No keybindings folder yet, so no list at all.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{"no list"});

    writeFile(folder + QStringLiteral("/01-system.xml"),
              section(R"(<KeyListEntry name="logout" description="Log out"/>)"));
    // The file and its folder are dated back, so the next reads see long-unchanged files.
    age(folder + QStringLiteral("/01-system.xml"));
    age(folder);
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{media + "logout: Log out"});
    // A second read of unchanged files gives the same list.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{media + "logout: Log out"});

    // Rewriting changes the file's time and size but not the folder's time.
    writeFile(folder + QStringLiteral("/01-system.xml"),
              section(R"(<KeyListEntry name="logout" description="Log out of the session"/>)"));
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{media + "logout: Log out of the session"});

    age(folder + QStringLiteral("/01-system.xml"));
    age(folder);
    // A new file after everything was dated back again, which changes only the folder's time and
    // the new file's.
    writeFile(folder + QStringLiteral("/02-more.xml"),
              section(R"(<KeyListEntry name="screensaver" description="Lock screen"/>)"));
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())),
              (QStringList{media + "logout: Log out of the session", media + "screensaver: Lock screen"}));

    // Broken, then gone: what remains; nothing at all is no list.
    writeFile(folder + QStringLiteral("/02-more.xml"), section("<KeyListEntry"));
    // An unclosed entry makes 02-more.xml unusable, while 01-system.xml still counts.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{media + "logout: Log out of the session"});
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/01-system.xml")));
    // The only file left is broken, so there is no list.
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{"no list"});
    // Bytes that aren't XML, with the NUL kept by the explicit length; still no list.
    writeFile(folder + QStringLiteral("/02-more.xml"), QByteArray("\0\xff<<", 4));
    EXPECT_EQ(describe(list.read(LatKeybindingList::gnome())), QStringList{"no list"});
}

// The names come through the desktop's own translations: a list's package (or the settings'
// own domain, with a message context where given), libxfce4ui for the window manager's labels,
// xfce4-settings for the kinds of preferred application.
TEST(DesktopShortcutNames, InTheUsersLanguageWhereTheDesktopTranslatesThem)
{
    // msgfmt compiles the test's catalogues, so without it the test is skipped.
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        GTEST_SKIP() << "msgfmt (gettext) is not installed";
    // Holds the compiled catalogues under de/LC_MESSAGES, the layout gettext searches below a
    // bound folder.
    QTemporaryDir locale;
    const struct
    {
        const char* domain;
        const char* messages;
    } catalogues[] = {
        {"mutter", "msgid \"Move to workspace on the left\"\nmsgstr \"Auf Arbeitsfläche links wechseln\"\n"},
        {"gnome-control-center-2.0", "msgctxt \"keybinding\"\nmsgid \"Search\"\nmsgstr \"Suchen\"\n\n"
                                     "msgid \"Home folder\"\nmsgstr \"Persönlicher Ordner\"\n"},
        {"libxfce4ui", "msgid \"Left workspace\"\nmsgstr \"Linke Arbeitsfläche\"\n"},
        {"xfce4-settings", "msgid \"Terminal Emulator\"\nmsgstr \"Terminalemulator\"\n"},
    };
    // Each domain bound to the test's catalogues for the test's length, the process's locale
    // for messages one that takes LANGUAGE.
    QList<std::pair<QByteArray, QByteArray>> bound;
    for (const auto& c : catalogues) {
        const QString po = locale.filePath(QLatin1String(c.domain) + QStringLiteral(".po"));
        // The header declares UTF-8, so gettext knows the character set of the messages that
        // follow.
        writeFile(po, QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") + c.messages);
        const QString mo = locale.filePath(QStringLiteral("de/LC_MESSAGES/") + QLatin1String(c.domain) + ".mo");
        QDir().mkpath(mo.section(QLatin1Char('/'), 0, -2));
        // Compiles each .po into the .mo file gettext reads.
        ASSERT_EQ(QProcess::execute(msgfmt, {QStringLiteral("-o"), mo, po}), 0) << c.domain;
        // bindtextdomain with a null folder only returns the current binding. That binding is kept
        // for restoring.
        bound.append({c.domain, ::bindtextdomain(c.domain, nullptr)});
        ::bindtextdomain(c.domain, QFile::encodeName(locale.path()).constData());
    }
    // Copied into QByteArray, since the string setlocale returns may be overwritten by later
    // calls.
    const QByteArray messages = ::setlocale(LC_MESSAGES, nullptr);
    const QByteArray characters = ::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
    // A character set other than UTF-8: the translations must still come as UTF-8.
    ::setlocale(LC_CTYPE, "C");
    // LANGUAGE=de makes gettext pick the de catalogues.
    qputenv("LANGUAGE", "de");
    // Only the first fixture folder, whose lists name the mutter and control-center keys.
    DataFolders data(kFixtures + QStringLiteral("/keybindings/first"));

    // All lookups happen while the bindings and locale are in place.
    const QStringList names = describe(LatKeybindingList().read(LatKeybindingList::gnome()));
    const QString xfwm4 = LatDesktopNames::xfwm4Action(QStringLiteral("left_workspace_key"));
    const QString terminal = LatDesktopNames::xfceCommand(QStringLiteral("exo-open --launch TerminalEmulator"));

    // Everything is restored before any check, so a failing check still leaves later tests with
    // the process's own locale and bindings.
    qunsetenv("LANGUAGE");
    ::setlocale(LC_MESSAGES, messages.constData());
    ::setlocale(LC_CTYPE, characters.constData());
    for (const auto& [domain, folder] : bound)
        ::bindtextdomain(domain.constData(), folder.constData());

    // switch-windows has no translation, so its English name stays.
    for (const char* line :
         {"org.gnome.desktop.wm.keybindings switch-to-workspace-left: Auf Arbeitsfläche links wechseln",
          "org.gnome.settings-daemon.plugins.media-keys search: Suchen",
          "org.gnome.settings-daemon.plugins.media-keys home: Persönlicher Ordner",
          "org.gnome.desktop.wm.keybindings switch-windows: Switch windows"}) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(line))) << line;
    }
    EXPECT_EQ(xfwm4, QStringLiteral("Linke Arbeitsfläche"));
    EXPECT_EQ(terminal, QStringLiteral("Terminalemulator"));
    // Ids in words, for keys no list or summary names.
    EXPECT_EQ(LatDesktopNames::fromId(QStringLiteral("switch-to-workspace-left")), "Switch to workspace left");
    // The leading underscores are dropped and the one between words becomes a space, as dashes do
    // in the line above.
    EXPECT_EQ(LatDesktopNames::fromId(QStringLiteral("__show_desktop")), "Show desktop");
}

// As system hotkeys

TEST(DesktopHotkeys, ShortcutsBecomeNumberedHotkeysWithTheirPlace)
{
    // One Xfce list covering each case hotkeys() must sort out.
    const LatDesktopShortcutList list{
        LatDesktop::xfce,
        {
            {"<Primary><Alt>t", "exo-open --launch TerminalEmulator", Syntax::gtk, Page::shortcuts},
            {"Print", "xfce4-screenshooter", Syntax::gtk, Page::shortcuts}, // no code: left out
            {"<Primary><Alt>Left", "left_workspace_key", Syntax::gtk, Page::windowManager},
            {"<Primary><Alt>Left", "left_workspace_key", Syntax::gtk, Page::windowManager}, // once
            {"<Primary><Alt>Left", "", Syntax::gtk, Page::windowManager},
            {"<Super>KP_1", "", Syntax::gtk, Page::shortcuts},
        }};
    // The name given to a shortcut whose own name is empty.
    const QString fallback = QStringLiteral("a desktop keyboard shortcut");
    // Numbering runs from 1 over the hotkeys kept. Print and KP_1 have no code and are dropped,
    // and the exact duplicate is kept once. The same key with an empty name stays as its own
    // hotkey, number 3, under the fallback name.
    EXPECT_EQ(LatDesktopHotkeys::hotkeys(list),
              (QList<SystemHotkey>{
                  {1, "exo-open --launch TerminalEmulator", code("t"), kControl | kOption, Place::xfceCommands},
                  {2, "left_workspace_key", code("leftarrow"), kControl | kOption, Place::xfceWindowManager},
                  {3, fallback, code("leftarrow"), kControl | kOption, Place::xfceWindowManager},
              }));

    // The place each desktop and page pair maps to. LXQt's window-manager page is its Openbox.
    const struct
    {
        LatDesktop desktop;
        Page page;
        Place place;
    } places[] = {
        {LatDesktop::gnome, Page::shortcuts, Place::gnome},
        {LatDesktop::gnome, Page::unlisted, Place::gnomeUnlisted},
        {LatDesktop::kdePlasma, Page::shortcuts, Place::kdePlasma},
        {LatDesktop::xfce, Page::shortcuts, Place::xfceCommands},
        {LatDesktop::xfce, Page::windowManager, Place::xfceWindowManager},
        {LatDesktop::openbox, Page::shortcuts, Place::openbox},
        {LatDesktop::cinnamon, Page::shortcuts, Place::cinnamon},
        {LatDesktop::mate, Page::windowManager, Place::mate},
        {LatDesktop::mate, Page::unlisted, Place::mateUnlisted},
        {LatDesktop::none, Page::unlisted, Place::desktop},
        {LatDesktop::lxqt, Page::shortcuts, Place::lxqt},
        {LatDesktop::lxqt, Page::windowManager, Place::openbox}, // its Openbox's keys
        {LatDesktop::none, Page::shortcuts, Place::desktop},
    };
    for (const auto& p : places)
        EXPECT_EQ(LatDesktopHotkeys::place(p.desktop, p.page), p.place) << int(p.desktop);
}

TEST(SystemHotkeys, WithoutTheMacDomainTheDesktopsShortcutsApply)
{
    // Fakes installed for the test's scope. No preference domain exists at first, so the desktop's
    // shortcuts are used.
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    LatScopedFake<LatDesktopShortcutsService, FakeDesktopShortcuts> desktop;
    desktop->list = {LatDesktop::gnome,
                     {{"<Control><Alt>Left", "Switch to workspace left", Syntax::gtk, Page::shortcuts},
                      {"<Super>Page_Up", "Switch to workspace left", Syntax::gtk, Page::shortcuts}}};
    // Two shortcuts under one name, numbered 1 and 2 in list order.
    EXPECT_EQ(SystemHotkeys::current(),
              (QList<SystemHotkey>{{1, "Switch to workspace left", code("leftarrow"), kControl | kOption, Place::gnome},
                                   {2, "Switch to workspace left", code("pageup"), kCommand, Place::gnome}}));
    // Read afresh: a change in the desktop's settings shows at the next call.
    desktop->list.shortcuts.removeFirst();
    // The remaining shortcut is numbered 1 again.
    EXPECT_EQ(SystemHotkeys::current(),
              (QList<SystemHotkey>{{1, "Switch to workspace left", code("pageup"), kCommand, Place::gnome}}));
    // One desktop read per call to current().
    EXPECT_EQ(desktop->reads, 2);

    // Where macOS's domain is there, its hotkeys and defaults alone count.
    domains->domains.insert(QStringLiteral("com.apple.symbolichotkeys"), {});
    // With only an empty symbolichotkeys domain present, the result equals parsing with no data.
    EXPECT_EQ(SystemHotkeys::current(), SystemHotkeys::parse(std::nullopt));
    // The desktop isn't read again once the domain exists.
    EXPECT_EQ(desktop->reads, 2);
}

TEST(ShortcutConflicts, ADesktopsHotkeySaysWhoHasItAndWhereToChangeIt)
{
    // Default settings. The expected own conflict shows that they give ctrl + alt - t to
    // window_manage.
    LatSettings settings;
    const auto combo = LatKeyCombo::fromEngine(QStringLiteral("ctrl + alt - t")).value();
    const QList<SystemHotkey> system{{1, "Launch terminal", code("t"), kControl | kOption, Place::gnome},
                                     {2, "Terminal", code("t"), kControl | kOption, Place::macOS}};
    using Conflict = LatShortcuts::Conflict;
    // The own binding comes first, then the system hotkeys in the given order. The macOS one is
    // built without a place.
    EXPECT_EQ(LatShortcuts::conflicts(combo, QStringLiteral("window_center"), settings, system),
              (QList<Conflict>{Conflict::lattimo("window_manage", "Float / tile", true),
                               Conflict::system("Launch terminal", Place::gnome), Conflict::system("Terminal")}));
    // The place is part of the clash; the lattimo case keeps an empty payload.
    EXPECT_NE(Conflict::system("Terminal", Place::gnome), Conflict::system("Terminal"));
    EXPECT_EQ(Conflict::system("Terminal").place(), Place::macOS);
    // A lattimo conflict carries no place, so it reads as the default, macOS.
    EXPECT_EQ(Conflict::lattimo("a", "A", true).place(), Place::macOS);

    const QString tail = QStringLiteral(". One of them may stop working; you can change it in ");
    const struct
    {
        Place place;
        QString text;
    } texts[] = {
        {Place::macOS,
         "macOS uses this for \u201CX\u201D" + tail + "System Settings \u203A Keyboard \u203A Keyboard Shortcuts."},
        {Place::gnome,
         "GNOME uses this for \u201CX\u201D" + tail + "Settings \u203A Keyboard \u203A Keyboard Shortcuts."},
        // A key that GNOME's or MATE's keyboard settings don't list: no place to send the user.
        {Place::gnomeUnlisted, "GNOME uses this for \u201CX\u201D. One of them may stop working."},
        {Place::kdePlasma,
         "KDE Plasma uses this for \u201CX\u201D" + tail + "System Settings \u203A Keyboard \u203A Shortcuts."},
        {Place::xfceCommands,
         "Xfce uses this for \u201CX\u201D" + tail + "Settings \u203A Keyboard \u203A Application Shortcuts."},
        {Place::xfceWindowManager,
         "Xfce uses this for \u201CX\u201D" + tail + "Settings \u203A Window Manager \u203A Keyboard."},
        {Place::openbox, "Openbox uses this for \u201CX\u201D" + tail + "Openbox's rc.xml."},
        {Place::cinnamon,
         "Cinnamon uses this for \u201CX\u201D" + tail + "System Settings \u203A Keyboard \u203A Shortcuts."},
        {Place::mate, "MATE uses this for \u201CX\u201D" + tail + "Keyboard Shortcuts."},
        {Place::mateUnlisted, "MATE uses this for \u201CX\u201D. One of them may stop working."},
        {Place::lxqt, "LXQt uses this for \u201CX\u201D" + tail + "LXQt Configuration Center \u203A Shortcut Keys."},
        {Place::desktop, "The desktop uses this for \u201CX\u201D" + tail + "the desktop's keyboard settings."},
    };
    for (const auto& t : texts)
        EXPECT_EQ(SystemHotkeys::conflictText(QStringLiteral("X"), t.place), t.text) << int(t.place);
}

// From each desktop's own files to what the shortcut editor says: the clash, the name the
// desktop's settings show, and where to change it.
TEST(ShortcutConflicts, EachDesktopsClashIsNamedWithItsPlace)
{
    // No macOS domain, so SystemHotkeys::current() goes to the desktop's shortcuts.
    LatScopedFake<LatPreferenceDomainsService, FakePreferenceDomains> domains;
    const QString tail = QStringLiteral(". One of them may stop working; you can change it in ");
    const QString kdePlace = tail + QStringLiteral("System Settings \u203A Keyboard \u203A Shortcuts.");
    const QString lxqtPlace = tail + QStringLiteral("LXQt Configuration Center \u203A Shortcut Keys.");
    const QString openboxPlace = tail + QStringLiteral("Openbox's rc.xml.");
    // KDE's clashes here come from the keys the installed entries declare.
    const auto kde = [](const ConfigFolders& f) { installKdeEntries(f.systemData); };
    // LXQt's setup puts the daemon's file and Openbox's rc.xml in the system config folder.
    const auto lxqt = [](const ConfigFolders& f) {
        writeFile(f.system + QStringLiteral("/lxqt/globalkeyshortcuts.conf"), fixture("lxqt/globalkeyshortcuts.conf"));
        writeFile(f.system + QStringLiteral("/openbox/rc.xml"), fixture("openbox/rc.xml"));
    };
    const struct
    {
        const char* desktop;
        std::function<void(const ConfigFolders&)> setup;
        const char* combo;
        QString name;
        Place place;
        QString sentence;
    } cases[] = {
        {"KDE", kde, "ctrl + alt - t", "Konsole", Place::kdePlasma,
         "KDE Plasma uses this for \u201CKonsole\u201D" + kdePlace},
        {"KDE", kde, "alt - space", "KRunner", Place::kdePlasma,
         "KDE Plasma uses this for \u201CKRunner\u201D" + kdePlace},
        {"KDE", kde, "alt + shift - f2", "Run command on clipboard contents", Place::kdePlasma,
         "KDE Plasma uses this for \u201CRun command on clipboard contents\u201D" + kdePlace},
        {"LXQt", lxqt, "ctrl + alt - t", "QTerminal", Place::lxqt,
         "LXQt uses this for \u201CQTerminal\u201D" + lxqtPlace},
        {"LXQt", lxqt, "ctrl + alt - e", "Pcmanfm", Place::lxqt, "LXQt uses this for \u201CPcmanfm\u201D" + lxqtPlace},
        {"LXQt", lxqt, "ctrl + alt - l", "lockscreen", Place::lxqt,
         "LXQt uses this for \u201Clockscreen\u201D" + lxqtPlace},
        {"LXQt", lxqt, "ctrl + alt - leftarrow", "GoToDesktop left", Place::openbox,
         "Openbox uses this for \u201CGoToDesktop left\u201D" + openboxPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.combo);
        ConfigFolders folders(c.desktop);
        c.setup(folders);
        // Reset before each case, since each case has its own folders and desktop.
        LatService<LatDesktopShortcutsService>::reset();
        const auto combo = LatKeyCombo::fromEngine(QString::fromLatin1(c.combo));
        ASSERT_TRUE(combo);
        QList<LatShortcuts::Conflict> system;
        // Only system conflicts are kept. Any with lattimo's own bindings are left out.
        for (const LatShortcuts::Conflict& conflict : LatShortcuts::conflicts(
                 *combo, QStringLiteral("window_center"), LatSettings(), SystemHotkeys::current())) {
            if (conflict.kind() == LatShortcuts::Conflict::Kind::system)
                system << conflict;
        }
        // Exactly one system hotkey must clash, with the name the desktop's settings show and its
        // place.
        ASSERT_EQ(system, QList<LatShortcuts::Conflict>{LatShortcuts::Conflict::system(c.name, c.place)});
        EXPECT_EQ(SystemHotkeys::conflictText(system[0].name(), system[0].place()), c.sentence);
    }
    // Reset again so later tests don't get this test's service.
    LatService<LatDesktopShortcutsService>::reset();
}
