#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Settings/LatSettingsStore.h"
#include "support/LatTestEnv.h"
#include "test_config_fixture.h"
#include "test_config_ranges.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

// Each test runs in its own process: the store, the pause flag and the observers start afresh.

using Ring = LatSettings::ActiveHighlight;
using Color = LatSettings::HighlightColor;

namespace {

// Written in the background: looking at the file (or removing it) waits for the queued writes
// first, as the app's own readers do.
QString configFile()
{
    LatSettingsStore::flushWrites();
    return LatPaths::engineConfigFile();
}
QByteArray configBytes() { return readBytes(configFile()); }
QByteArray rendered(bool paused = false)
{
    return LatConfigGenerator::toml(LatSettingsStore::shared().settings(), LatConfigWriter::inputs(paused)).toUtf8();
}

void writeConfig(const QByteArray& bytes)
{
    QDir().mkpath(LatPaths::appSupportDir());
    QFile file(configFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void setAccent(const QColor& color)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, color);
    QGuiApplication::setPalette(palette);
}

} // namespace

TEST(ConfigWriter, EveryRealChangeRewritesTheWholeFile)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatConfigWriter::shared().startObserving();
    EXPECT_FALSE(QFileInfo::exists(configFile()));

    // The writer makes its folders itself; it doesn't rely on start-up having made them.
    store.update([](LatSettings& s) { s.autoCenter = true; });
    EXPECT_EQ(configBytes(), rendered());
    EXPECT_TRUE(configBytes().contains("auto_center = true\n"));

    store.update([](LatSettings& s) {
        s.dimInactiveWindows = true;
        s.appRules = {AppRule(QStringLiteral("org.gnu.Emacs"), QStringLiteral("Emacs"), RuleAction::float_())};
    });
    EXPECT_EQ(configBytes(), rendered());
    EXPECT_TRUE(configBytes().contains("[windows.app_org_gnu_emacs]\n"));

    // An assignment of an equal value is no change: nothing is written.
    QFile::remove(configFile());
    store.setSettings(store.settings());
    EXPECT_FALSE(QFileInfo::exists(configFile()));
}

TEST(ConfigWriter, CustomModeKeepsAHandWrittenFileUntilItIsLeft)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatConfigWriter::shared().startObserving();
    const QByteArray hand = "# mine\n[options]\nauto_center = true\n";

    // Turning custom mode on writes nothing: the new settings already say custom mode.
    writeConfig(hand);
    store.update([](LatSettings& s) { s.useCustomConfigFile = true; });
    EXPECT_EQ(configBytes(), hand);

    // Changes, pauses and their end leave the user's file alone, and the user's own bindings
    // are not paused; the flag itself still follows the recording.
    store.update([](LatSettings& s) { s.swipeFingers = 3; });
    store.update([](LatSettings& s) { s.setActiveHighlight(Ring::glow); });
    LatConfigWriter::shared().setPausesBindings(true);
    EXPECT_TRUE(LatConfigWriter::shared().pausesBindings());
    store.update([](LatSettings& s) { s.modKey = LatSettings::ModKey::cmdAlt; });
    LatConfigWriter::shared().setPausesBindings(false);
    EXPECT_FALSE(LatConfigWriter::shared().pausesBindings());
    LatConfigWriter::shared().apply(store.settings());
    EXPECT_EQ(configBytes(), hand);

    // Leaving custom mode is itself a change: the generated file replaces the hand-written one
    // at once.
    store.update([](LatSettings& s) { s.useCustomConfigFile = false; });
    EXPECT_EQ(configBytes(), rendered());
    EXPECT_TRUE(configBytes().contains("fingers_count = 3\n"));
}

TEST(ConfigWriter, PausingEmptiesTheBindingsAndWritesOnlyWhenTheFlagChanges)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatConfigWriter::shared().startObserving();

    // Ending a recording that never started writes nothing.
    LatConfigWriter::shared().setPausesBindings(false);
    EXPECT_FALSE(QFileInfo::exists(configFile()));

    LatConfigWriter::shared().setPausesBindings(true);
    EXPECT_EQ(configBytes(), rendered(true));
    EXPECT_EQ(sectionLines(QString::fromUtf8(configBytes()), QStringLiteral("[bindings]")), QStringList());

    // A second start writes nothing more.
    QFile::remove(configFile());
    LatConfigWriter::shared().setPausesBindings(true);
    EXPECT_FALSE(QFileInfo::exists(configFile()));

    // While paused, every change still writes, with the bindings left out.
    store.update([](LatSettings& s) { s.virtualWorkspaceCount = 6; });
    EXPECT_EQ(configBytes(), rendered(true));
    EXPECT_TRUE(configBytes().contains("default_workspaces = 6\n"));

    // The end of the recording brings the full bindings back.
    LatConfigWriter::shared().setPausesBindings(false);
    EXPECT_EQ(configBytes(), rendered(false));
    EXPECT_TRUE(configBytes().contains("window_virtualmovenum_6 = \"ctrl + alt + shift - 6\"\n"));
}

TEST(ConfigWriter, AnAccentChangeRewritesOnlyWhileTheRingFollowsTheAccent)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    setAccent(QColor(0x11, 0x22, 0x33));
    LatConfigWriter::shared().startObserving();

    const struct
    {
        std::optional<Ring> ring;
        std::optional<Color> color;
        bool rewrites;
    } cases[] = {
        {Ring::border, Color::accent, true},  {Ring::glow, std::nullopt, true}, // an absent colour is the accent
        {Ring::border, Color::blue, false},   {Ring::none, Color::accent, false},
        {std::nullopt, Color::accent, false}, // an absent ring is none
    };
    int shade = 0x40;
    for (const auto& c : cases) {
        store.update([&](LatSettings& s) {
            s.highlight = c.ring;
            s.highlightColorChoice = c.color;
        });
        QFile::remove(configFile());
        const QColor accent(shade, 0x80, 0xC0);
        shade += 0x10;
        setAccent(accent);
        EXPECT_EQ(QFileInfo::exists(configFile()), c.rewrites) << int(c.ring.value_or(Ring::none));
        if (c.rewrites) {
            EXPECT_TRUE(configBytes().contains("color = \"" + LatConfigGenerator::hex(accent)->toLatin1() + "\"\n"));
            EXPECT_EQ(configBytes(), rendered());
        }
    }

    // A palette change that leaves the accent as it was (light to dark, say) gives the same
    // text: nothing is written.
    store.update([](LatSettings& s) { s.setActiveHighlight(Ring::border); });
    QFile::remove(configFile());
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, Qt::black);
    QGuiApplication::setPalette(palette);
    EXPECT_FALSE(QFileInfo::exists(configFile()));
    setAccent(QColor(0xFE, 0xDC, 0xBA));
    EXPECT_TRUE(configBytes().contains("color = \"#FEDCBA\"\n"));

    // Custom mode: no accent write either.
    store.update([](LatSettings& s) { s.useCustomConfigFile = true; });
    QFile::remove(configFile());
    setAccent(QColor(0x01, 0x02, 0x03));
    EXPECT_FALSE(QFileInfo::exists(configFile()));
}

TEST(ConfigWriter, ASecondStartObservesNothingMore)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatConfigWriter::shared().startObserving();
    // Runs after the first observer; a second observer would write again after it.
    QObject::connect(&store, &LatSettingsStore::settingsChanged, [] { QFile::remove(configFile()); });
    LatConfigWriter::shared().startObserving();
    store.update([](LatSettings& s) { s.autoCenter = true; });
    EXPECT_FALSE(QFileInfo::exists(configFile()));
}

TEST(ConfigWriter, AFolderThatCantBeWrittenChangesNothingAndTheNextChangeTriesAgain)
{
    LatTestEnv::isolateHome();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatConfigWriter::shared().startObserving();

    // The configuration's place is taken by a folder: the write fails and the folder stays
    // (this holds for root too, unlike file permissions).
    QDir().mkpath(configFile() + QStringLiteral("/inside"));
    store.update([](LatSettings& s) { s.autoCenter = true; });
    EXPECT_TRUE(store.settings().autoCenter);
    EXPECT_TRUE(QFileInfo(configFile()).isDir());
    EXPECT_TRUE(QFileInfo::exists(configFile() + QStringLiteral("/inside")));
    EXPECT_EQ(QDir(LatPaths::appSupportDir()).entryList({QStringLiteral("engine.toml*")}, QDir::Files), QStringList());

    // The support folder itself can't be made: a file has its name.
    ASSERT_TRUE(QDir(LatPaths::appSupportDir()).removeRecursively());
    QFile blocker(LatPaths::appSupportDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    store.update([](LatSettings& s) { s.autoCenter = false; });
    LatConfigWriter::shared().setPausesBindings(true);
    EXPECT_EQ(readBytes(LatPaths::appSupportDir()), "not a folder");

    // Once the way is clear, the next trigger writes the file with the settings of then.
    QFile::remove(LatPaths::appSupportDir());
    LatConfigWriter::shared().setPausesBindings(false);
    EXPECT_EQ(configBytes(), rendered());
    EXPECT_TRUE(configBytes().contains("auto_center = false\n"));
}

// Numbers typed into settings.json by hand reach the engine in range, as a file its TOML
// reader takes, while the settings file keeps what was typed.
TEST(ConfigWriter, HandEditedHugeNumbersGiveTheEngineAFileItReadsAndStayInTheSettingsFile)
{
    LatTestEnv::isolateHome();
    const QByteArray hand = R"({
    "focusFollowsMouse": false, "mouseFollowsFocus": false,
    "presetColumnWidths": [1e308, -1e308, 0, 0.5],
    "defaultColumnWidth": -1e308,
    "autoCenter": false, "padding": "spacious", "animation": "smooth",
    "swipeEnabled": true, "swipeFingers": 9000000000000000000,
    "swipeDirection": "Natural", "swipeSensitivity": 1e308, "scrollModifier": "alt",
    "virtualWorkspacesEnabled": true, "virtualWorkspaceCount": 9000000000000000000,
    "createWorkspacesAutomatically": false, "dimInactiveWindows": true, "focusBorderEnabled": false,
    "highlight": "glow", "highlightWidthPoints": 1e308,
    "screenEdgeInsets": {"top": 9000000000000000000, "bottom": -9000000000000000000, "left": 0, "right": -1},
    "modKey": "ctrlAlt", "startAtLogin": true, "useCustomConfigFile": false,
    "appRules": [{"bundleId": "org.example.Wide", "appName": "Wide", "action": {"width": {"_0": 1e308}},
                  "stack": true, "height": -1e308}]
}
)";
    QDir().mkpath(LatPaths::appSupportDir());
    {
        QFile file(LatPaths::settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hand);
    }

    LatFirstLaunch::run();

    // The file was taken as written (not refused for the defaults) and is left as it was.
    const LatSettings& settings = LatSettingsStore::shared().settings();
    EXPECT_EQ(settings.presetColumnWidths.front(), 1e308);
    EXPECT_EQ(settings.virtualWorkspaceCount, 9000000000000000000);
    EXPECT_EQ(settings.appRules.value(0).height, -1e308);
    EXPECT_EQ(readBytes(LatPaths::settingsFile()), hand);

    const std::string written = configBytes().toStdString();
    ASSERT_FALSE(written.empty());
    SCOPED_TRACE(written);
    toml::table doc;
    try {
        doc = toml::parse(written);
    } catch (const toml::parse_error& error) {
        FAIL() << error.description() << " at line " << error.source().begin.line;
    }
    int seen = 0;
    EXPECT_EQ(configRanges::problems(doc, &seen), std::vector<std::string>());
    EXPECT_GE(seen, 15);
    EXPECT_EQ(sectionLines(QString::fromStdString(written), QStringLiteral("[padding]")),
              (QStringList{"top = 408", "bottom = 8", "left = 8", "right = 8"}));
    EXPECT_TRUE(written.find("preset_column_widths = [1.0, 0.1, 0.1, 0.5]\n") != std::string::npos);
    EXPECT_TRUE(written.find("default_workspaces = 9\n") != std::string::npos);
}
