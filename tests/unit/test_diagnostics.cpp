// The diagnostics report: its exact text for a fixed snapshot, its edges, and the snapshot of
// this system through the platform services.
#include "Core/Services/LatDiagnostics.h"

#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeSystemFacts.h"
#include "Platform/fake/LatScopedFake.h"

#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

LatDiagnostics fixedSnapshot()
{
    LatDiagnostics d;
    d.appVersion = "1.2.0";
    d.appBuild = "42";
    d.macOS = "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)";
    d.model = "ThinkPad X1";
    d.chip = "Test CPU @ 3.00GHz, x86_64";
    d.displays = {{2560, 1440, 0, 0, 2.0, true}, {1920, 1080, -1920, -200, 1.5, false}};
    d.engine = "running";
    return d;
}

const char* const fixedText = "Diagnostics\n"
                              "App: Lattimo 1.2.0 (build 42)\n"
                              "macOS: Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)\n"
                              "Mac: ThinkPad X1, Test CPU @ 3.00GHz, x86_64\n"
                              "Displays: 2\n"
                              "  1: 2560x1440 @2x at (0, 0), main\n"
                              "  2: 1920x1080 @1.5x at (-1920, -200)\n"
                              "Mod key: ⌃⌥ (ctrl + alt)\n"
                              "Spacing: comfy (8 pt)\n"
                              "New window width: 0.5\n"
                              "Width presets: 0.5, 0.66, 1.0\n"
                              "Swipe: 4 fingers\n"
                              "Engine: running";

} // namespace

TEST(Diagnostics, TheReportOfAFixedSnapshotByteForByte)
{
    EXPECT_EQ(fixedSnapshot().text().toStdString(), fixedText);

    // Numbers never follow the process locale, whatever it is.
    const QLocale previous;
    // Both Qt's default locale and the C locale are switched to German, whose decimal separator is
    // a comma, so a report that followed either one would print 0,75 instead of 0.75.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C locale may not be installed; setlocale returns null then, and only Qt's locale is
    // tested.
    const bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    LatDiagnostics d = fixedSnapshot();
    d.settings.defaultColumnWidth = 0.75;
    // The 1.25 scale is expected as @1.2x, so a half in the second decimal does not round up here,
    // and the x of 99999 is printed without grouping separators.
    d.displays.append({12345, 1000, 99999, 0, 1.25, false});
    const QString text = d.text();
    // The locales are put back before the expectations, so later tests in the process run with the
    // C locale whatever the outcome.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);
    EXPECT_TRUE(text.contains("New window width: 0.75\n"));
    EXPECT_TRUE(text.contains("  3: 12345x1000 @1.2x at (99999, 0)\n")) << text.toStdString();
    if (!cLocale)
        GTEST_LOG_(INFO) << "no de_DE C locale here; only Qt's default locale was changed";
}

// Each case starts from the fixed snapshot, changes one thing, and looks for whole lines in order
// rather than the full text.
TEST(Diagnostics, EdgesOfTheReport)
{
    struct Case
    {
        const char* what;
        std::function<void(LatDiagnostics&)> change;
        QStringList expectedLines; // lines that must appear, in this order, each whole
    };
    const Case cases[] = {
        {"no screens", [](LatDiagnostics& d) { d.displays.clear(); }, {"Displays: 0", "Mod key: ⌃⌥ (ctrl + alt)"}},
        {"an empty list of presets",
         [](LatDiagnostics& d) { d.settings.presetColumnWidths.clear(); },
         {"Width presets: "}},
        {"swipes off whatever the count",
         [](LatDiagnostics& d) {
             // With swipes disabled, the line reads off and hides the finger count.
             d.settings.swipeEnabled = false;
             d.settings.swipeFingers = 3;
         },
         {"Swipe: off"}},
        {"other choices",
         [](LatDiagnostics& d) {
             d.settings.modKey = LatSettings::ModKey::cmdAlt;
             d.settings.padding = LatSettings::PaddingPreset::none;
             // A NaN width is reported as the 0.5 default, and presets print with at most four
             // decimals: 1/3 becomes 0.3333 and 0.12345 becomes 0.1235.
             d.settings.defaultColumnWidth = std::nan("");
             d.settings.presetColumnWidths = {1.0 / 3, 0.12345};
             d.settings.swipeFingers = 3;
         },
         {"Mod key: ⌘⌥ (cmd + alt)", "Spacing: none (0 pt)", "New window width: 0.5", "Width presets: 0.3333, 0.1235",
          "Swipe: 3 fingers"}},
        {"option only, spacious",
         [](LatDiagnostics& d) {
             d.settings.modKey = LatSettings::ModKey::alt;
             d.settings.padding = LatSettings::PaddingPreset::spacious;
         },
         {"Mod key: ⌥ (alt)", "Spacing: spacious (16 pt)"}},
        {"a half scale rounds away from zero only when whole; 3.0 is whole",
         [](LatDiagnostics& d) {
             // A whole scale drops its decimals (3.0 gives @3x), while 2.5 keeps its one decimal.
             d.displays = {{800, 600, 0, 0, 3.0, true}, {10, 10, 0, 0, 2.5, false}};
         },
         {"  1: 800x600 @3x at (0, 0), main", "  2: 10x10 @2.5x at (0, 0)"}},
        {"a crash message keeps its parentheses",
         [](LatDiagnostics& d) {
             d.engine = LatDiagnostics::engineSummary(EngineController::State::crashed("exit 1 (see log)"));
         },
         {"Engine: stopped (crashed: exit 1 (see log))"}},
    };
    for (const Case& c : cases) {
        LatDiagnostics d = fixedSnapshot();
        c.change(d);
        const QStringList lines = d.text().split('\n');
        // Whatever the change, the report keeps its 11 fixed lines plus one per display, so no
        // case adds or loses a line.
        EXPECT_EQ(lines.size(), 11 + d.displays.size()) << c.what;
        qsizetype from = 0;
        for (const QString& expected : c.expectedLines) {
            // The search starts after the last match, so the expected lines must appear in the
            // given order; a miss returns -1, which fails the check below.
            const qsizetype at = lines.indexOf(expected, from);
            EXPECT_GE(at, from) << c.what << ": " << expected.toStdString();
            // On a miss, from stays put, so the remaining expected lines are still searched for.
            from = at < 0 ? from : at + 1;
        }
    }
}

// A hand-edited settings file may hold any number; the report shows what the engine is given,
// the same numbers engine.toml has.
TEST(Diagnostics, AbsurdStoredValuesReadAsTheEngineGetsThem)
{
    // The values are extremes for each field, to show where the report clamps them.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const double inf = std::numeric_limits<double>::infinity();
    // Fingers are clamped to 3 through 5; widths to 0.1 through 1.0, with NaN becoming 0.5 and
    // infinity becoming the nearer bound; each preset is clamped the same way, and an empty list
    // stays empty.
    const struct
    {
        qint64 fingers;
        double width;
        QList<double> presets;
        const char* swipe;
        const char* widthLine;
        const char* presetsLine;
    } cases[] = {
        {-most,
         1e308,
         {1e308, -1e308, std::nan("")},
         "Swipe: 3 fingers",
         "New window width: 1.0",
         "Width presets: 1.0, 0.1, 0.5"},
        {most, -1e308, {inf, -inf, 0}, "Swipe: 5 fingers", "New window width: 0.1", "Width presets: 1.0, 0.1, 0.1"},
        {2, inf, {0.66}, "Swipe: 3 fingers", "New window width: 1.0", "Width presets: 0.66"},
        {4, std::nan(""), {}, "Swipe: 4 fingers", "New window width: 0.5", "Width presets: "},
        {5, 0.0001, {0.5}, "Swipe: 5 fingers", "New window width: 0.1", "Width presets: 0.5"},
        {6, 0.75, {1.0}, "Swipe: 5 fingers", "New window width: 0.75", "Width presets: 1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthLine);
        LatDiagnostics d = fixedSnapshot();
        // Swipes are enabled so the line shows the clamped count instead of off.
        d.settings.swipeEnabled = true;
        d.settings.swipeFingers = c.fingers;
        d.settings.defaultColumnWidth = c.width;
        d.settings.presetColumnWidths = c.presets;
        const QStringList lines = d.text().split('\n');
        EXPECT_TRUE(lines.contains(c.swipe)) << d.text().toStdString();
        EXPECT_TRUE(lines.contains(c.widthLine)) << d.text().toStdString();
        EXPECT_TRUE(lines.contains(c.presetsLine)) << d.text().toStdString();

        // The same numbers as the engine's configuration.
        const QStringList toml = LatConfigGenerator::toml(d.settings, LatConfigWriter::inputs(false)).split('\n');
        // The count is the second word of a line such as Swipe: 3 fingers.
        const QString fingers = QString::fromUtf8(c.swipe).section(' ', 1, 1);
        EXPECT_TRUE(toml.contains("fingers_count = " + fingers));
        const qsizetype table = toml.indexOf("[windows.lat_default_width]");
        ASSERT_GE(table, 0);
        // The width sits two lines below its table header; value() yields an empty string past the
        // end, so a short file fails the check instead of crashing.
        EXPECT_EQ(toml.value(table + 2), "width = " + QString::fromUtf8(c.widthLine).section(": ", 1));
        const QString presets = QString::fromUtf8(c.presetsLine).section(": ", 1);
        EXPECT_TRUE(toml.contains("preset_column_widths = [" + presets + "]"));
    }
}

TEST(Diagnostics, EngineSummaryKeepsTheReportsLinesWhole)
{
    using State = EngineController::State;
    EXPECT_EQ(LatDiagnostics::engineSummary(State::running()), "running");
    EXPECT_EQ(LatDiagnostics::engineSummary(State::stopped()), "stopped");
    // An empty message still keeps its parentheses.
    EXPECT_EQ(LatDiagnostics::engineSummary(State::crashed("")), "stopped (crashed: )");
    // A line from the engine's log can't start lines of its own in the report.
    const QString message = QString::fromUtf8("panic\r\nApp: Lattimo 9.9\u2028x\x1b[31m\tend");
    EXPECT_EQ(LatDiagnostics::engineSummary(State::crashed(message)),
              QString::fromUtf8("stopped (crashed: panic  App: Lattimo 9.9 x [31m end)"));

    LatDiagnostics d = fixedSnapshot();
    d.engine = LatDiagnostics::engineSummary(State::crashed(message));
    // Thirteen lines means 11 plus the two displays: the message started no line of its own.
    EXPECT_EQ(d.text().split('\n').size(), 13);
}

TEST(Diagnostics, TheCurrentSnapshotComesFromThePlatformServices)
{
    LatScopedFake<LatSystemFactsService, FakeSystemFacts> facts;
    // The fractional frames check truncation toward zero: a width of 1440.9 becomes 1440, an x of
    // -1280.5 becomes -1280, and a y of -0.7 becomes 0.
    LatScopedFake<LatScreensService, FakeScreens> screens(
        QList<LatScreen>{{QRectF(0, 0, 1440.9, 900), 2.0}, {QRectF(-1280.5, -0.7, 1280, 1024), 1.0}});
    LatScopedFake<LatInfoListService, FakeInfoList> info(
        QJsonObject{{"CFBundleShortVersionString", "2.0.1"}, {"CFBundleVersion", "77"}});
    // Swipes are turned off so the snapshot's settings are checked against the store's current
    // value rather than the defaults.
    LatSettingsStore::shared().update([](LatSettings& s) { s.swipeEnabled = false; });

    LatDiagnostics d = LatDiagnostics::current();
    EXPECT_EQ(d.appVersion, "2.0.1");
    EXPECT_EQ(d.appBuild, "77");
    EXPECT_EQ(d.macOS, "Debian GNU/Linux 12 (bookworm) (6.1.0-18-amd64)");
    EXPECT_EQ(d.model, "ThinkPad X1");
    EXPECT_EQ(d.chip, "Test CPU @ 3.00GHz, x86_64");
    // Truncated toward zero; only the first screen is the main one.
    EXPECT_EQ(d.displays,
              (QList<LatDiagnostics::Display>{{1440, 900, 0, 0, 2.0, true}, {1280, 1024, -1280, 0, 1.0, false}}));
    EXPECT_EQ(d.settings, LatSettingsStore::shared().settings());
    // Nothing in this test starts the engine, so its summary reads stopped.
    EXPECT_EQ(d.engine, "stopped");

    // Every source has a fallback; facts are trimmed of spaces and tabs and end at a NUL.
    facts->kernel = std::nullopt;
    // A model made only of spaces and tabs counts as empty and becomes unknown.
    facts->model = QString(" \t ");
    // The length 15 keeps the NUL and the text after it inside the string; only Brand X survives
    // the trimming and the cut.
    facts->processor = QString::fromUtf8("\t Brand X \0junk", 15);
    facts->os = std::nullopt;
    // A build number given as a JSON number rather than a string falls back to dev.
    info->values = QJsonObject{{"CFBundleVersion", 77}};
    screens->list.clear();
    d = LatDiagnostics::current();
    EXPECT_EQ(d.appBuild, "dev");
    EXPECT_EQ(d.macOS, "Linux");
    EXPECT_EQ(d.model, "unknown");
    EXPECT_EQ(d.chip, "Brand X, x86_64");
    EXPECT_TRUE(d.displays.isEmpty());
    facts->processor = std::nullopt;
    // Without a processor name, the chip is only the architecture.
    EXPECT_EQ(LatDiagnostics::chipDescription(), "x86_64");
}

TEST(Diagnostics, ThisMachinesFactsAreReadable)
{
    // Whatever this machine is, the report names an architecture and has its usual shape.
    const LatDiagnostics d = LatDiagnostics::current();
    EXPECT_FALSE(d.macOS.isEmpty());
    // The chip may also end in arm64 instead of Qt's build architecture name.
    EXPECT_TRUE(d.chip.endsWith(QSysInfo::buildCpuArchitecture()) || d.chip.endsWith("arm64")) << d.chip.toStdString();
    EXPECT_EQ(d.text().split('\n').size(), 11 + d.displays.size());
    EXPECT_FALSE(d.displays.isEmpty()); // the offscreen platform has one screen
    EXPECT_TRUE(d.displays.first().isMain);
}

// Frames are moved so the primary sits at the origin, with y measured upward from its bottom edge.
TEST(Screens, QtGeometryBecomesYUpFramesAroundThePrimary)
{
    // Primary 1920x1080 at Qt (100, 50); one to its left and lower, one above it.
    const QList<LatScreen> screens = LatScreensService::flipped(
        {QRect(100, 50, 1920, 1080), QRect(-1180, 500, 1280, 1024), QRect(100, -1390, 2560, 1440)}, {1.0, 2.0});
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1920, 1080));
    // The second screen's x is -1180 - 100 = -1280, and its y is 1130 - 1524 = -394, the primary's
    // bottom minus its own.
    EXPECT_EQ(screens[1].frame, QRectF(-1280, -394, 1280, 1024)); // bottom 1524 vs the primary's 1130
    EXPECT_EQ(screens[1].scale, 2.0);
    // The third screen's Qt bottom is -1390 + 1440 = 50, so its y is 1130 - 50 = 1080. It is
    // beyond the two given scales and gets 1.0.
    EXPECT_EQ(screens[2].frame, QRectF(0, 1080, 2560, 1440));
    EXPECT_EQ(screens[2].scale, 1.0);
    // No geometry and no scales give no screens.
    EXPECT_TRUE(LatScreensService::flipped({}, {}).isEmpty());
}
