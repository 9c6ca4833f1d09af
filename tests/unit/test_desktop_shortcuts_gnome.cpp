// GNOME's shortcuts through GIO, on the memory backend with the schemas installed on the
// machine (gsettings-desktop-schemas) and a test schema source; then what Lattimo's default
// shortcuts clash with on each desktop.

// GIO before the rest, with Qt's `signals` keyword (already defined by the printers every test
// file includes) put aside: GLib's headers have members of that name.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "Core/Settings/LatDesktopHotkeys.h"
#include "Core/Settings/LatKeyNames.h"
#include "Platform/LatService.h"
#include "Platform/PreferenceDomains.h"
#include "Platform/linux/LatGSettingsShortcuts.h"
#include "Platform/linux/LinuxDesktopShortcuts.h"
#include "support/LatShortcutLists.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

// Beside the other hotkey tests (test_hotkeys.cpp).
void PrintTo(const LatShortcuts::Conflict& conflict, std::ostream* os);

namespace {

using Syntax = LatDesktopShortcut::Syntax;
using Page = LatDesktopShortcut::Page;

constexpr char kWm[] = "org.gnome.desktop.wm.keybindings";
constexpr char kMediaKeys[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char kCustom[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr char kCustomPath[] = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

// GIO takes its backend at its first use in the process. The test environment sets the memory
// backend for every test (LatTestEnv); this repeats it where the tests depend on it.
void useMemoryBackend() { qputenv("GSETTINGS_BACKEND", "memory"); }

// The installed schema (a new reference), or null.
GSettingsSchema* installedSchema(const char* id)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
}

bool isInstalled(const char* id)
{
    GSettingsSchema* schema = installedSchema(id);
    if (schema)
        g_settings_schema_unref(schema);
    return schema;
}

QString summaryOf(GSettingsSchema* schema, const char* key)
{
    GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key);
    const QString summary = QString::fromUtf8(g_settings_schema_key_get_summary(k));
    g_settings_schema_key_unref(k);
    return summary;
}

QStringList defaultOf(GSettingsSchema* schema, const char* key)
{
    GSettingsSchemaKey* k = g_settings_schema_get_key(schema, key);
    GVariant* value = g_settings_schema_key_get_default_value(k);
    QStringList result;
    gsize count = 0;
    const gchar** items = g_variant_get_strv(value, &count);
    for (gsize i = 0; i < count; ++i)
        result << QString::fromUtf8(items[i]);
    g_free(items);
    g_variant_unref(value);
    g_settings_schema_key_unref(k);
    return result;
}

// Settings objects a test writes through; every key it set goes back to its default at the
// end, since the memory backend lives as long as the process.
class Writes
{
public:
    ~Writes()
    {
        for (const auto& [settings, key] : m_keys)
            g_settings_reset(settings, key.constData());
        for (GSettings* settings : m_objects)
            g_object_unref(settings);
    }

    GSettings* open(GSettingsSchema* schema, const char* path = nullptr)
    {
        GSettings* settings = g_settings_new_full(schema, nullptr, path);
        m_objects << settings;
        return settings;
    }
    void set(GSettings* settings, const char* key, const QStringList& values)
    {
        QList<QByteArray> bytes;
        QList<const gchar*> pointers;
        for (const QString& v : values)
            bytes << v.toUtf8();
        for (const QByteArray& b : bytes)
            pointers << b.constData();
        pointers << nullptr;
        ASSERT_TRUE(g_settings_set_strv(settings, key, pointers.data())) << key;
        m_keys.append({settings, key});
    }
    void set(GSettings* settings, const char* key, const QString& value)
    {
        ASSERT_TRUE(g_settings_set_string(settings, key, value.toUtf8().constData())) << key;
        m_keys.append({settings, key});
    }

private:
    QList<GSettings*> m_objects;
    QList<QPair<GSettings*, QByteArray>> m_keys;
};

LatDesktopShortcut gtk(const QString& keys, const QString& name) { return {keys, name, Syntax::gtk, Page::shortcuts}; }

void writeFileUnder(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(GnomeShortcuts, TheInstalledDefaultsUntilAKeyIsEmptied)
{
    useMemoryBackend();
    LatTestEnv::isolateHome();
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    GSettingsSchema* schema = installedSchema(kWm);
    if (!schema)
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    const QString left = summaryOf(schema, "switch-to-workspace-left");
    const QStringList leftKeys = defaultOf(schema, "switch-to-workspace-left");
    ASSERT_FALSE(left.isEmpty());
    // No list of GNOME's Settings (GIO has found its schemas by now): keys by their summaries.
    QTemporaryDir noList;
    qputenv("XDG_DATA_DIRS", noList.path().toUtf8());
    ASSERT_TRUE(leftKeys.contains(QStringLiteral("<Control><Alt>Left")));

    LinuxDesktopShortcuts reader;
    LatDesktopShortcutList list = reader.current();
    EXPECT_EQ(list.desktop, LatDesktop::gnome);
    QList<LatDesktopShortcut> expected;
    for (const QString& keys : leftKeys)
        expected << gtk(keys, left);
    EXPECT_EQ(latShortcutsNamed(list.shortcuts, left), expected);

    {
        Writes writes;
        GSettings* settings = writes.open(schema);
        writes.set(settings, "switch-to-workspace-left", QStringList());
        writes.set(settings, "switch-to-workspace-right", QStringList{QString()});
        // The same reader sees the change at its next call.
        list = reader.current();
        EXPECT_TRUE(latShortcutsNamed(list.shortcuts, left).isEmpty());
        EXPECT_TRUE(latShortcutsNamed(list.shortcuts, summaryOf(schema, "switch-to-workspace-right")).isEmpty());
        EXPECT_FALSE(latShortcutsNamed(list.shortcuts, summaryOf(schema, "switch-to-workspace-up")).isEmpty());
    }
    EXPECT_EQ(latShortcutsNamed(reader.current().shortcuts, left), expected);
    g_settings_schema_unref(schema);

    // Schemas that aren't installed are passed over (GIO would abort on them).
    LatGSettingsShortcuts gsettings;
    EXPECT_TRUE(gsettings
                    .read({{QStringLiteral("org.example.not.installed")},
                           {{QStringLiteral("org.example.none"), QStringLiteral("list"),
                             QStringLiteral("org.example.none.item"), QString()}},
                           std::nullopt})
                    .isEmpty());
    qunsetenv("XDG_DATA_DIRS");
}

TEST(GnomeShortcuts, CtrlAltLeftClashesWithTheWorkspaceSwitch)
{
    useMemoryBackend();
    LatTestEnv::isolateHome();
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    LatService<LatPreferenceDomainsService>::reset();
    GSettingsSchema* schema = installedSchema(kWm);
    if (!schema)
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    const QString left = summaryOf(schema, "switch-to-workspace-left");
    g_settings_schema_unref(schema);
    // No list of GNOME's Settings in the data folders (GIO has found its schemas by now): the
    // key is named by its summary, and changed in Settings.
    QTemporaryDir noList;
    qputenv("XDG_DATA_DIRS", noList.path().toUtf8());

    using Conflict = LatShortcuts::Conflict;
    const auto combo = LatKeyCombo::fromEngine(QStringLiteral("ctrl + alt - leftarrow")).value();
    const QList<Conflict> conflicts
        = LatShortcuts::conflicts(combo, QStringLiteral("window_center"), LatSettings(), SystemHotkeys::current());
    EXPECT_EQ(conflicts, (QList<Conflict>{Conflict::lattimo("window_focus_west", "Focus left", true),
                                          Conflict::system(left, SystemHotkeyPlace::gnome)}));
    ASSERT_EQ(conflicts.size(), 2);
    EXPECT_EQ(SystemHotkeys::conflictText(conflicts[1].name(), conflicts[1].place()),
              "GNOME uses this for \u201C" + left
                  + "\u201D. One of them may stop working; you can change it in Settings \u203A Keyboard \u203A "
                    "Keyboard Shortcuts.");
    qunsetenv("XDG_DATA_DIRS");
}

namespace {

// The test's own schemas, compiled apart from their schema files so that GIO itself finds no
// summaries: the reader reads them from the files in `folder` (named by a leading part of the
// ids).
struct TestSchemas
{
    TestSchemas()
    {
        const QString compiler = QStandardPaths::findExecutable(QStringLiteral("glib-compile-schemas"));
        compilerMissing = compiler.isEmpty();
        if (compilerMissing)
            return;
        if (QProcess::execute(compiler,
                              {QStringLiteral("--strict"), QStringLiteral("--targetdir=") + compiled.path(), folder})
            != 0) {
            error = "glib-compile-schemas failed";
            return;
        }
        GError* failure = nullptr;
        source = g_settings_schema_source_new_from_directory(compiled.path().toUtf8().constData(),
                                                             g_settings_schema_source_get_default(), FALSE, &failure);
        if (failure) {
            error = failure->message;
            g_error_free(failure);
        }
    }
    ~TestSchemas()
    {
        if (source)
            g_settings_schema_source_unref(source);
    }
    TestSchemas(const TestSchemas&) = delete;
    TestSchemas& operator=(const TestSchemas&) = delete;

    const QString folder = QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/desktop/schemas");
    QTemporaryDir compiled;
    bool compilerMissing = false;
    std::string error;
    GSettingsSchemaSource* source = nullptr;
};

} // namespace

// String keys, keys that are off, a number key, and custom shortcuts at paths, through a schema
// source of the test's own over the installed ones.
TEST(GnomeShortcuts, StringKeysAndCustomShortcuts)
{
    useMemoryBackend();
    LatTestEnv::isolateHome();
    const TestSchemas test;
    if (test.compilerMissing)
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    ASSERT_NE(test.source, nullptr) << test.error;
    GSettingsSchemaSource* source = test.source;
    const QString& schemas = test.folder;

    // No list of GNOME's Settings: every key is named by its summary.
    QTemporaryDir noList;
    qputenv("XDG_DATA_DIRS", noList.path().toUtf8());
    LatGSettingsShortcuts reader(source, {schemas});
    const auto sources = LatGSettingsShortcuts::gnome();
    QList<LatDesktopShortcut> read = reader.read(sources);
    EXPECT_EQ(latShortcutsNamed(read, "Launch terminal"),
              (QList<LatDesktopShortcut>{gtk("<Primary><Alt>t", "Launch terminal")}));
    EXPECT_EQ(latShortcutsNamed(read, "Home folder"), (QList<LatDesktopShortcut>{gtk("<Super>e", "Home folder")}));
    // Kept as written; a key without a code is left out where the text becomes keys.
    EXPECT_EQ(latShortcutsNamed(read, "Lock screen"),
              (QList<LatDesktopShortcut>{gtk("XF86ScreenSaver", "Lock screen")}));
    for (const char* none : {"Launch calculator", "Volume step", "Custom keybindings", "Show the overview"})
        EXPECT_TRUE(latShortcutsNamed(read, none).isEmpty()) << none;

    {
        Writes writes;
        GSettingsSchema* media = g_settings_schema_source_lookup(source, kMediaKeys, TRUE);
        GSettingsSchema* custom = g_settings_schema_source_lookup(source, kCustom, TRUE);
        ASSERT_TRUE(media && custom);
        const QString base = QLatin1String(kCustomPath);
        GSettings* first = writes.open(custom, (base + "custom0/").toUtf8().constData());
        writes.set(first, "name", QStringLiteral("Open notes"));
        writes.set(first, "binding", QStringLiteral("<Super>n"));
        GSettings* second = writes.open(custom, (base + "custom1/").toUtf8().constData());
        writes.set(second, "binding", QStringLiteral("<Control><Alt>k")); // no name
        writes.set(writes.open(media), "custom-keybindings",
                   QStringList{base + "custom0/", "relative/", base + "a//b/", base + "custom1", base + "custom1/",
                               base + "never-set/", QString()});
        writes.set(writes.open(media), "home", QString());

        read = reader.read(sources);
        EXPECT_TRUE(latShortcutsNamed(read, "Home folder").isEmpty());
        ASSERT_GE(read.size(), 2);
        EXPECT_EQ(read.mid(read.size() - 2),
                  (QList<LatDesktopShortcut>{gtk("<Super>n", "Open notes"), gtk("<Control><Alt>k", QString())}));

        // A change shows at the next read.
        writes.set(first, "binding", QStringLiteral("<Super>m"));
        EXPECT_EQ(latShortcutsNamed(reader.read(sources), "Open notes"),
                  (QList<LatDesktopShortcut>{gtk("<Super>m", "Open notes")}));
        g_settings_schema_unref(media);
        g_settings_schema_unref(custom);
    }
    read = reader.read(sources);
    EXPECT_TRUE(latShortcutsNamed(read, "Open notes").isEmpty());
    EXPECT_EQ(latShortcutsNamed(read, "Home folder").size(), 1);

    for (const char* valid : {"/", "/a/b/", "/org/gnome/x.y-z_1/"})
        EXPECT_TRUE(LatGSettingsShortcuts::isValidPath(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : {"", "a/", "/a", "/a//b/", "//"})
        EXPECT_FALSE(LatGSettingsShortcuts::isValidPath(QString::fromLatin1(invalid))) << invalid;
    qunsetenv("XDG_DATA_DIRS");
}

// What the shortcut editor says for each kind of GNOME key, with the lists of GNOME's Settings
// in the data folders (the test's, in the shape of mutter's and gnome-control-center's): a key
// they list by their name for it, and changed there; one they don't list, or list as hidden, by
// its own name, without sending the user to Settings; a key without a summary by its id in
// words; a custom shortcut without a name by its command. A list that is missing or broken
// leaves the summaries, and Settings.
TEST(GnomeShortcuts, NamedAsGnomesSettingsListThem)
{
    useMemoryBackend();
    LatTestEnv::isolateHome();
    const TestSchemas test;
    if (test.compilerMissing)
        GTEST_SKIP() << "glib-compile-schemas is not installed";
    ASSERT_NE(test.source, nullptr) << test.error;
    GSettingsSchemaSource* source = test.source;
    const QString& schemas = test.folder;
    const QString lists = QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/desktop/keybindings");
    qputenv("XDG_DATA_DIRS", (lists + "/first:" + lists + "/second").toUtf8());

    Writes writes;
    GSettingsSchema* media = g_settings_schema_source_lookup(source, kMediaKeys, TRUE);
    GSettingsSchema* custom = g_settings_schema_source_lookup(source, kCustom, TRUE);
    ASSERT_TRUE(media && custom);
    const QString path = QLatin1String(kCustomPath) + "custom0/";
    GSettings* notes = writes.open(custom, path.toUtf8().constData());
    writes.set(notes, "binding", QStringLiteral("<Super>n"));
    writes.set(notes, "command", QStringLiteral("gnote --new-note"));
    writes.set(writes.open(media), "custom-keybindings", QStringList{path});
    g_settings_schema_unref(media);
    g_settings_schema_unref(custom);

    const QString listed = QStringLiteral("\u201D. One of them may stop working; you can change it in Settings \u203A "
                                          "Keyboard \u203A Keyboard Shortcuts.");
    const QString unlisted = QStringLiteral("\u201D. One of them may stop working.");
    struct Case
    {
        const char* keys;
        const char* name;
        QString sentence;
    };
    const auto check = [&](const QList<Case>& cases) {
        LatGSettingsShortcuts reader(source, {schemas});
        const QList<SystemHotkey> hotkeys
            = LatDesktopHotkeys::hotkeys({LatDesktop::gnome, reader.read(LatGSettingsShortcuts::gnome())});
        for (const Case& c : cases) {
            const auto keys = LatDesktopHotkeys::parse(QString::fromUtf8(c.keys), Syntax::gtk).value();
            const auto hotkey = std::find_if(hotkeys.begin(), hotkeys.end(), [&](const SystemHotkey& h) {
                return h.keyCode == keys.keyCode && h.modifiers == keys.modifiers;
            });
            ASSERT_NE(hotkey, hotkeys.end()) << c.keys;
            EXPECT_EQ(hotkey->name, QString::fromUtf8(c.name)) << c.keys;
            EXPECT_EQ(SystemHotkeys::conflictText(hotkey->name, hotkey->place),
                      "GNOME uses this for \u201C" + QString::fromUtf8(c.name) + c.sentence)
                << c.keys;
        }
    };
    check({
        {"<Control><Alt>Left", "Move to workspace on the left", listed},
        {"<Shift><Alt>Tab", "Switch to previous window", listed}, // hidden, changed with its pair
        {"<Alt>F7", "Move window", listed},                       // listed without a description
        {"<Super>e", "Home folder", listed},
        {"<Super>n", "gnote --new-note", listed},                  // a custom shortcut, named by its command
        {"<Control><Alt>Up", "Move to workspace above", unlisted}, // listed as hidden
        {"<Primary><Alt>t", "Launch terminal", unlisted},          // not listed
        {"<Super>c", "Move to center", unlisted},                  // no summary, not listed
    });

    // Only a broken list, or none: the summaries, and Settings.
    QTemporaryDir broken;
    writeFileUnder(broken.path() + "/gnome-control-center/keybindings/50-mutter-navigation.xml",
                   "<KeyListEntries name=\"Navigation\"><KeyListEntry name=");
    for (const QString& folders : {broken.path(), broken.path() + "/missing"}) {
        qputenv("XDG_DATA_DIRS", folders.toUtf8());
        check({
            {"<Control><Alt>Left", "Switch to workspace left", listed},
            {"<Control><Alt>Up", "Switch to workspace above", listed},
            {"<Primary><Alt>t", "Launch terminal", listed},
            {"<Super>c", "Move to center", listed},
        });
    }
    qunsetenv("XDG_DATA_DIRS");
}

// Which of Lattimo's default shortcuts each desktop's own defaults already take: GNOME from the
// installed schema, the others from the hand-written default-like files. Printed for a person
// to read, and pinned.
TEST(DesktopCollisions, LattimoDefaultsAgainstEachDesktop)
{
    useMemoryBackend();
    const struct
    {
        const char* desktop;
        const char* fixture; // into the system config folder; null: GSettings
        const char* file;
        QStringList expected; // null: not pinned (the machine's schemas decide)
    } desktops[] = {
        {"GNOME", nullptr, nullptr, {}},
        {"KDE", "kde/kglobalshortcutsrc", "kglobalshortcutsrc", {"⌃⌥T Float / tile: “org.kde.konsole”"}},
        {"XFCE",
         "xfce/xfce4-keyboard-shortcuts.xml",
         "xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml",
         {"⌃⌥← Focus left: “Left workspace”", "⌃⌥L Focus right: “xflock4”", "⌃⌥→ Focus right: “Right workspace”",
          "⌃⌥↑ Focus up: “Upper workspace”", "⌃⌥↓ Focus down: “Bottom workspace”", "⌃⌥⇧← Move left: “Move window left”",
          "⌃⌥⇧→ Move right: “Move window right”", "⌃⌥⇧↑ Move up: “Move window up”", "⌃⌥F Full width: “thunar”",
          "⌃⌥T Float / tile: “Terminal Emulator”"}},
        {"openbox",
         "openbox/rc.xml",
         "openbox/rc.xml",
         {"⌃⌥← Focus left: “GoToDesktop left”", "⌃⌥→ Focus right: “GoToDesktop right”",
          "⌃⌥↑ Focus up: “GoToDesktop up”", "⌃⌥↓ Focus down: “GoToDesktop down”"}},
    };
    const LatSettings settings;
    // GIO finds its schemas through XDG_DATA_DIRS once per process: before it is changed below.
    const bool gnomeInstalled = isInstalled(kWm);
    for (const auto& d : desktops) {
        const QString home = LatTestEnv::isolateHome();
        qputenv("XDG_CURRENT_DESKTOP", d.desktop);
        qputenv("XDG_CONFIG_DIRS", (home + QStringLiteral("/etc-xdg")).toUtf8());
        if (d.fixture) {
            // No launcher of the machine names a KDE service.
            qputenv("XDG_DATA_DIRS", (home + QStringLiteral("/usr-share")).toUtf8());
            const QString target = home + QStringLiteral("/etc-xdg/") + QLatin1String(d.file);
            QDir().mkpath(target.section(QLatin1Char('/'), 0, -2));
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(LAT_TEST_SOURCE_DIR "/unit/desktop/") + QLatin1String(d.fixture), target));
        }
        LatService<LatPreferenceDomainsService>::reset();
        LatService<LatDesktopShortcutsService>::reset();
        const QList<SystemHotkey> hotkeys = SystemHotkeys::current();

        QStringList found;
        const auto check = [&](const LatKeyCombo& combo, const QString& id, const QString& title) {
            for (const LatShortcuts::Conflict& c : LatShortcuts::conflicts(combo, id, settings, hotkeys)) {
                if (c.kind() == LatShortcuts::Conflict::Kind::system)
                    found << combo.displayString() + QLatin1Char(' ') + title + QStringLiteral(": \u201C") + c.name()
                                 + QStringLiteral("\u201D");
            }
        };
        for (const LatShortcutAction& action : LatShortcuts::actions()) {
            for (const LatKeyCombo& combo : LatShortcuts::combos(action, settings))
                check(combo, action.id, action.title);
        }
        for (const LatShortcuts::WorkspaceBinding& binding : LatShortcuts::workspaceBindings(settings))
            check(binding.combo, binding.id, binding.title);

        std::cout << d.desktop << " (" << hotkeys.size() << " shortcuts with keys), " << found.size()
                  << " of Lattimo's defaults taken:\n";
        for (const QString& line : std::as_const(found))
            std::cout << "  " << line.toStdString() << "\n";
        if (d.fixture) {
            EXPECT_EQ(found, d.expected) << d.desktop;
        } else if (gnomeInstalled) {
            // At least the workspace switches to the left and to the right.
            EXPECT_GE(found.size(), 2) << d.desktop;
        }
    }
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("XDG_DATA_DIRS");
}
