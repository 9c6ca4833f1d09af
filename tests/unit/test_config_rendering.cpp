/*
 * Tests for how LatConfigGenerator turns a LatSettings value into the engine's TOML text, with
 * LatConfigWriter::inputs supplying the inputs that sit outside the settings, the pause flag among
 * them. Each test builds settings, renders them and inspects the result: byte for byte against a
 * golden file, one section at a time through sectionLines, by section order, or through the
 * generator's own helpers for numbers, quoting, colours, table names and bindings. Two tests
 * change process-wide state: the locale test puts its locales back in a guard's destructor, and
 * the accent test sets the application palette and leaves it set.
 */
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatShortcuts.h"
#include "test_config_fixture.h"

#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using Ring = LatSettings::ActiveHighlight;
using Color = LatSettings::HighlightColor;
using Padding = LatSettings::PaddingPreset;

namespace {

// Parses a combo written in the engine's own notation; value() is taken without a check, so every
// text passed here has to be one that parses.
LatKeyCombo combo(const char* engineText) { return LatKeyCombo::fromEngine(QString::fromLatin1(engineText)).value(); }

// Renders with live bindings; the paused variant is built inline only where a test needs it.
QString render(const LatSettings& settings)
{
    // Passing false gives the full bindings section, while true (see the paused test) leaves its
    // header with nothing under it.
    return LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false));
}

} // namespace

TEST(ConfigRendering, DefaultsRenderTheReferenceTextByteForByte)
{
    // readBytes waits for queued settings writes before reading and yields an empty array when the
    // file can't be opened.
    const QByteArray golden = readBytes(goldenPath("engine_default.toml"));
    // Stops here when the golden file is missing or empty, so the failure names the file rather
    // than showing a diff against nothing.
    ASSERT_FALSE(golden.isEmpty());
    // Both sides go through std::string so a mismatch prints the exact bytes, line feeds included.
    EXPECT_EQ(render(LatSettings()).toUtf8().toStdString(), golden.toStdString());
}

TEST(ConfigRendering, PausedBindingsLeaveOnlyTheHeaderAndTheRestUnchanged)
{
    // The same default settings are rendered twice, so the pause flag is the only thing that
    // differs between full and paused.
    LatSettings settings;
    const QString full = render(settings);
    const QString paused = LatConfigGenerator::toml(settings, LatConfigWriter::inputs(true));
    // The header is followed by a blank line and then the default-width table, which is what an
    // empty bindings section looks like.
    EXPECT_TRUE(paused.contains(QStringLiteral("\n[bindings]\n\n[windows.lat_default_width]\n")));
    // An empty list, not nullopt: the header is there, and the scan stops straight away at the
    // blank line after it.
    EXPECT_EQ(sectionLines(paused, QStringLiteral("[bindings]")), QStringList());

    // Everything but the binding lines is the same text.
    QStringList withoutBindings = full.split(QLatin1Char('\n'));
    // Binding lines are the ones whose keys start with "window_" or are "retile"; dropping them
    // from the full text has to give the paused text line for line.
    withoutBindings.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("window_")) || line.startsWith(QLatin1String("retile "));
    });
    EXPECT_EQ(paused.split(QLatin1Char('\n')), withoutBindings);

    // With nothing after the bindings (canvas, no gaps, no rules) the paused text ends on the
    // header.
    settings.setLayoutMode(LatSettings::LayoutMode::canvas);
    // Canvas drops the default-width table and no gaps drops the gaps table; with no app rules
    // nothing comes after the bindings.
    settings.padding = Padding::none;
    EXPECT_TRUE(
        LatConfigGenerator::toml(settings, LatConfigWriter::inputs(true)).endsWith(QStringLiteral("\n\n[bindings]\n")));
}

TEST(ConfigRendering, NumberTextHasFourDecimalsAtMostAndOneAtLeast)
{
    // Each case is a value and the exact text float_ must give for it.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {0.66, "0.66"},
        {1, "1.0"},
        {2, "2.0"},
        {10, "10.0"},
        {0, "0.0"},
        {-0.15, "-0.15"},
        {0.123456, "0.1235"},
        {0.00001, "0.0"},
        {-0.00001, "-0.0"},
        {0.99999, "1.0"},
        {1234567.25, "1234567.25"},
        {1e20, "100000000000000000000.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
        {-std::numeric_limits<double>::infinity(), "0.0"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0"},
    };
    // Traced: 0.123456 rounds at four decimals to 0.1235; 0.99999 rounds up to 1.0; -0.00001
    // rounds to zero but keeps its sign as -0.0; both infinities and NaN come out as 0.0.
    for (const auto& c : cases)
        EXPECT_EQ(LatConfigGenerator::float_(c.value), QLatin1String(c.text)) << c.value;

    // The largest double still comes out whole.
    const QString largest = LatConfigGenerator::float_(std::numeric_limits<double>::max());
    // The largest double has 309 digits before the point, plus ".0" makes 311 characters, so the
    // text is written out in full and never in exponent form.
    EXPECT_EQ(largest.size(), 309 + 2);
    EXPECT_TRUE(largest.startsWith(QLatin1String("17976931348623157")));
    EXPECT_TRUE(largest.endsWith(QLatin1String(".0")));
}

// Qt sets the process locale from the environment; a decimal-comma locale must not leak into
// the configuration ("0,5" would break it).
TEST(ConfigRendering, NumberTextIgnoresADecimalCommaLocale)
{
    // The locales go back as they were, however the test ends: later tests in this process
    // read localised names.
    struct Restore
    {
        // Default-constructed, so it holds the Qt default locale that was in effect before the
        // test changed it.
        QLocale qt;
        // Runs on every exit, GTEST_SKIP and failed assertions included; the C library locale is
        // set to "C" rather than to whatever it was before.
        ~Restore()
        {
            QLocale::setDefault(qt);
            std::setlocale(LC_ALL, "C");
        }
    } restore;
    QTemporaryDir localeDir;
    // setlocale returns null when the locale isn't installed, which sends the test down the path
    // that builds it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        // Build the locale where the system has its sources but not the compiled locale.
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           localeDir.filePath("de_DE.UTF-8")});
        // LOCPATH sends the C library to the freshly built locale; if localedef failed, the second
        // setlocale fails too and the test is skipped rather than failed.
        qputenv("LOCPATH", localeDir.path().toUtf8());
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "no German locale available on this machine";
    }
    // The Qt default is switched as well, so text formatted through QLocale would use a comma too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    char probe[16];
    // The probe shows that printf-style formatting really uses a decimal comma now; without it the
    // test would pass without proving anything.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale doesn't use a decimal comma";

    // 0.5 is the value the probe just printed as "0,5", so the two results differ only in how the
    // number is formatted.
    EXPECT_EQ(LatConfigGenerator::float_(0.5), QLatin1String("0.5"));
    EXPECT_EQ(LatConfigGenerator::float_(1234567.25), QLatin1String("1234567.25"));
    LatSettings settings;
    // Fractional values that a comma locale would print as "0,25" and "0,875", inside a TOML array
    // where a stray comma would change the element count.
    settings.presetColumnWidths = {0.25, 0.875};
    // A top inset of 1000 is clamped to 400, and the default gap's half (4) is added, giving the
    // 404 checked below.
    settings.screenEdgeInsets = ScreenEdges{1000, 0, 0, 0};
    // Seven workspaces is within the 2 to 9 range, so default_workspaces is written unclamped.
    settings.virtualWorkspaceCount = 7;
    const QString text = render(settings);
    EXPECT_TRUE(text.contains(QLatin1String("preset_column_widths = [0.25, 0.875]\n")));
    EXPECT_TRUE(text.contains(QLatin1String("sensitivity = 0.35\n")));
    EXPECT_TRUE(text.contains(QLatin1String("top = 404\n")));
    // No ",5" anywhere in the text catches a comma-formatted number that the checks above don't
    // name.
    EXPECT_FALSE(text.contains(QLatin1Char(',') + QLatin1String("5")));
}

TEST(ConfigRendering, QuotingEscapesWhatTomlRequires)
{
    // Each case pairs a string with its quoted TOML form, written as a raw literal so the
    // backslashes are the ones expected in the output.
    const struct
    {
        QString text;
        const char* quoted;
    } cases[] = {
        {QStringLiteral(""), R"("")"},
        {QStringLiteral("alt"), R"("alt")"},
        {QStringLiteral("a\"b"), R"("a\"b")"},
        {QStringLiteral("a\\b"), R"("a\\b")"},
        {QStringLiteral("\t\n\r"), R"("\t\n\r")"},
        {QString(QChar(0)), R"("\u0000")"},
        {QStringLiteral("\x01\x1b\x1f"), R"("\u0001\u001B\u001F")"},
        {QString(QChar(0x7F)), R"("\u007F")"},
        {QStringLiteral(" ~"), R"(" ~")"},
        // Everything else is itself, in UTF-8: accents, other scripts, emoji (a surrogate pair).
        {QStringLiteral("é—日本🙂"), "\"é—日本🙂\""},
        {QString(QChar(0x85)) + QChar(0x2028), "\"\u0085\u2028\""},
        // A lone half of a surrogate pair can't be written as UTF-8.
        {QString(QChar(0xD800)) + QLatin1Char('x') + QChar(0xDC00), "\"\uFFFDx\uFFFD\""},
        // A value that tries to end the string and start a table of its own stays one string.
        {QStringLiteral("alt\"\n[bindings]\nx = \"y"), R"("alt\"\n[bindings]\nx = \"y")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatConfigGenerator::quote(c.text).toStdString(), std::string(c.quoted)) << c.quoted;
}

TEST(ConfigRendering, HexIsUpperCaseSrgbWithRoundedClampedChannels)
{
    const struct
    {
        // An invalid colour is expected to give nothing at all rather than some fallback hex.
        QColor color;
        std::optional<QString> hex;
    } cases[] = {
        {QColor(0x0A, 0x84, 0xFF), QStringLiteral("#0A84FF")},
        {QColor(0, 0, 0), QStringLiteral("#000000")},
        {QColor::fromRgbF(0.5f, 0.25f, 1.0f), QStringLiteral("#8040FF")}, // 127.5 rounds up
        {QColor::fromHsv(120, 255, 255), QStringLiteral("#00FF00")},
        {QColor::fromCmykF(0, 1, 1, 0), QStringLiteral("#FF0000")},
        {QColor::fromRgbF(1.4f, -0.2f, 0.5f).toExtendedRgb(), QStringLiteral("#FF0080")},
        {QColor(), std::nullopt},
    };
    // Traced: 0.5 × 255 = 127.5 rounds to 128 (0x80) and 0.25 × 255 = 63.75 rounds to 64 (0x40);
    // extended channels of 1.4 and -0.2 clamp to FF and 00.
    for (const auto& c : cases)
        EXPECT_EQ(LatConfigGenerator::hex(c.color), c.hex) << c.hex.value_or("nothing").toStdString();
}

TEST(ConfigRendering, FocusRingColourIsTheChoiceOrTheSystemAccent)
{
    // The Highlight colour is set on the application palette, which is where systemAccent() gets
    // the accent value this test compares against.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);

    LatSettings settings;
    // Fresh settings have no colour choice stored, and that gives the accent.
    EXPECT_EQ(LatConfigGenerator::highlightHex(settings, LatConfigWriter::systemAccent()),
              QLatin1String("#123456")); // absent: accent
    const struct
    {
        Color choice;
        const char* hex;
    } cases[] = {
        {Color::accent, "#123456"}, {Color::blue, "#0A84FF"},  {Color::purple, "#BF5AF2"},   {Color::pink, "#FF375F"},
        {Color::orange, "#FF9F0A"}, {Color::green, "#30D158"}, {Color::graphite, "#8E8E93"},
    };
    // The same settings object is reused; each setHighlightColor replaces the choice made before
    // it, so the cases don't depend on one another.
    for (const auto& c : cases) {
        settings.setHighlightColor(c.choice);
        EXPECT_EQ(LatConfigGenerator::highlightHex(settings, LatConfigWriter::systemAccent()), QLatin1String(c.hex))
            << c.hex;
    }
}

TEST(ConfigRendering, EveryConditionAndClamp)
{
    using Change = std::function<void(LatSettings&)>;
    // Each case names what it checks, a change applied to fresh defaults, one section header, and
    // that section's exact lines, or nullopt when the section must be left out.
    const struct
    {
        const char* what;
        Change change;
        const char* header;
        std::optional<QStringList> lines; // nothing: the section is left out
    } cases[] = {
        {"canvas writes the layout first and drops the default width",
         [](LatSettings& s) { s.setLayoutMode(LatSettings::LayoutMode::canvas); }, "[options]",
         QStringList{"layout = \"canvas\"", "focus_follows_mouse = false", "mouse_follows_focus = false",
                     "preset_column_widths = [0.5, 0.66, 1.0]", "auto_center = false", "animation_speed = 10.0",
                     "create_virtual_workspace_automatically = false", "focus_vertical_switches_workspace = true",
                     "default_workspaces = 4"}},
        {"canvas", [](LatSettings& s) { s.setLayoutMode(LatSettings::LayoutMode::canvas); },
         "[windows.lat_default_width]", std::nullopt},
        {"every option switched, snappy, no widths",
         [](LatSettings& s) {
             // Four flags set in one chained assignment; with workspaces on, 12 workspaces clamp
             // down to 9, and an empty width list is still written, as [].
             s.focusFollowsMouse = s.mouseFollowsFocus = s.autoCenter = s.createWorkspacesAutomatically = true;
             s.animation = LatSettings::AnimationSpeed::snappy;
             s.presetColumnWidths = {};
             s.virtualWorkspaceCount = 12;
         },
         "[options]",
         QStringList{"focus_follows_mouse = true", "mouse_follows_focus = true", "preset_column_widths = []",
                     "auto_center = true", "animation_speed = 18.0", "create_virtual_workspace_automatically = true",
                     "focus_vertical_switches_workspace = true", "default_workspaces = 9"}},
        {"animation off, one workspace",
         [](LatSettings& s) {
             // With animation off the animation_speed line goes away, and a single workspace
             // (below the range minimum of 2) drops default_workspaces.
             s.animation = LatSettings::AnimationSpeed::off;
             s.virtualWorkspaceCount = 1;
         },
         "[options]",
         QStringList{"focus_follows_mouse = false", "mouse_follows_focus = false",
                     "preset_column_widths = [0.5, 0.66, 1.0]", "auto_center = false",
                     "create_virtual_workspace_automatically = false", "focus_vertical_switches_workspace = true"}},
        {"up and down stay in the row", [](LatSettings& s) { s.setUpDownMovesBetweenRows(false); }, "[options]",
         QStringList{"focus_follows_mouse = false", "mouse_follows_focus = false",
                     "preset_column_widths = [0.5, 0.66, 1.0]", "auto_center = false", "animation_speed = 10.0",
                     "create_virtual_workspace_automatically = false", "focus_vertical_switches_workspace = false"}},
        {"workspaces off turns every workspace option off",
         [](LatSettings& s) {
             // Turning workspaces off overrides the automatic-creation flag set just after it, so
             // that line still reads false.
             s.virtualWorkspacesEnabled = false;
             s.createWorkspacesAutomatically = true;
         },
         "[options]",
         QStringList{"focus_follows_mouse = false", "mouse_follows_focus = false",
                     "preset_column_widths = [0.5, 0.66, 1.0]", "auto_center = false", "animation_speed = 10.0",
                     "create_virtual_workspace_automatically = false", "focus_vertical_switches_workspace = false"}},
        {"workspaces off", [](LatSettings& s) { s.virtualWorkspacesEnabled = false; }, "[swipe.gesture]",
         QStringList{"fingers_count = 4", "direction = \"Natural\"", "vertical = false"}},
        {"edges clamp to 0..400 and get half the spacious gap",
         [](LatSettings& s) {
             // Traced with spacious gaps (half is 8): top min(500, 400) + 8 = 408, bottom max(-20,
             // 0) + 8 = 8, left 400 + 8 = 408, right 12 + 8 = 20.
             s.padding = Padding::spacious;
             s.screenEdgeInsets = ScreenEdges{500, -20, 400, 12};
         },
         "[padding]", QStringList{"top = 408", "bottom = 8", "left = 408", "right = 20"}},
        {"no gaps", [](LatSettings& s) { s.padding = Padding::none; }, "[padding]",
         QStringList{"top = 0", "bottom = 0", "left = 0", "right = 0"}},
        {"no gaps", [](LatSettings& s) { s.padding = Padding::none; }, "[windows.lat_gaps]", std::nullopt},
        {"spacious gaps", [](LatSettings& s) { s.padding = Padding::spacious; }, "[windows.lat_gaps]",
         QStringList{"title = \".*\"", "horizontal_padding = 8", "vertical_padding = 8"}},
        {"sensitivity below the range", [](LatSettings& s) { s.swipeSensitivity = 0.05; }, "[swipe]",
         QStringList{"sensitivity = 0.1"}},
        {"sensitivity above the range", [](LatSettings& s) { s.swipeSensitivity = 3; }, "[swipe]",
         QStringList{"sensitivity = 2.0"}},
        {"two fingers write three", [](LatSettings& s) { s.swipeFingers = 2; }, "[swipe.gesture]",
         QStringList{"fingers_count = 3", "direction = \"Natural\"", "vertical = true"}},
        {"three fingers", [](LatSettings& s) { s.swipeFingers = 3; }, "[swipe.gesture]",
         QStringList{"fingers_count = 3", "direction = \"Natural\"", "vertical = true"}},
        {"five fingers, reversed",
         [](LatSettings& s) {
             // Five fingers is the top of the range and is written as given; the reversed
             // direction is written with a capital R.
             s.swipeFingers = 5;
             s.swipeDirection = LatSettings::SwipeDirection::reversed;
         },
         "[swipe.gesture]", QStringList{"fingers_count = 5", "direction = \"Reversed\"", "vertical = true"}},
        {"swipe off", [](LatSettings& s) { s.swipeEnabled = false; }, "[swipe.gesture]",
         QStringList{"direction = \"Natural\"", "vertical = true"}},
        {"no scroll modifier", [](LatSettings& s) { s.scrollModifier.clear(); }, "[swipe.scroll]", QStringList{}},
        {"a control character in the scroll modifier",
         [](LatSettings& s) { s.scrollModifier = QStringLiteral("ctrl\x01\"\\"); }, "[swipe.scroll]",
         QStringList{R"(modifier = "ctrl\u0001\"\\")"}},
        {"border, fixed colour, width clamped up",
         [](LatSettings& s) {
             // A width of 0.5 is below the minimum and comes out as 1.0; opacity stays 1.0 for a
             // plain border.
             s.setActiveHighlight(Ring::border);
             s.setHighlightColor(Color::green);
             s.setHighlightWidth(0.5);
         },
         "[decorations.active.border]",
         QStringList{"enabled = true", "color = \"#30D158\"", "width = 1.0", "opacity = 1.0", "radius = \"auto\""}},
        {"border, width clamped down",
         [](LatSettings& s) {
             s.setActiveHighlight(Ring::border);
             s.setHighlightColor(Color::blue);
             // 20 clamps down to the 8.0 maximum of a plain border.
             s.setHighlightWidth(20);
         },
         "[decorations.active.border]",
         QStringList{"enabled = true", "color = \"#0A84FF\"", "width = 8.0", "opacity = 1.0", "radius = \"auto\""}},
        {"glow doubles the width and adds two",
         [](LatSettings& s) {
             // Traced: 0.5 is clamped up to 1 first and then doubled plus two, giving 4.0; a glow
             // also lowers opacity to 0.45.
             s.setActiveHighlight(Ring::glow);
             s.setHighlightColor(Color::pink);
             s.setHighlightWidth(0.5);
         },
         "[decorations.active.border]",
         QStringList{"enabled = true", "color = \"#FF375F\"", "width = 4.0", "opacity = 0.45", "radius = \"auto\""}},
        {"glow at the default width",
         [](LatSettings& s) {
             s.setActiveHighlight(Ring::glow);
             s.setHighlightColor(Color::graphite);
         },
         "[decorations.active.border]",
         QStringList{"enabled = true", "color = \"#8E8E93\"", "width = 8.0", "opacity = 0.45", "radius = \"auto\""}},
        {"no ring, whatever its colour and width",
         [](LatSettings& s) {
             // With no ring, only the enabled line is written, even though a colour is chosen and
             // the focus-border flag is set.
             s.setActiveHighlight(Ring::none);
             s.setHighlightColor(Color::orange);
             s.focusBorderEnabled = true;
         },
         "[decorations.active.border]", QStringList{"enabled = false"}},
        {"dimming", [](LatSettings& s) { s.dimInactiveWindows = true; }, "[decorations.inactive.dim]",
         QStringList{"opacity = -0.15", "opacity_night = -0.25"}},
        {"no dimming", [](LatSettings&) {}, "[decorations.inactive.dim]", std::nullopt},
        {"default width clamped down to the whole display", [](LatSettings& s) { s.defaultColumnWidth = 1.5; },
         "[windows.lat_default_width]", QStringList{"title = \".*\"", "width = 1.0"}},
        {"default width clamped up to a tenth", [](LatSettings& s) { s.defaultColumnWidth = 0; },
         "[windows.lat_default_width]", QStringList{"title = \".*\"", "width = 0.1"}},
        {"preset widths clamped each",
         [](LatSettings& s) {
             // Each width is clamped on its own to [0.1, 1]: -1 and 0.05 both become 0.1, 0.33
             // stays, and 1e308 becomes 1.0.
             s.presetColumnWidths = {-1, 0.05, 0.33, 1e308};
         },
         "[options]",
         QStringList{"focus_follows_mouse = false", "mouse_follows_focus = false",
                     "preset_column_widths = [0.1, 0.1, 0.33, 1.0]", "auto_center = false", "animation_speed = 10.0",
                     "create_virtual_workspace_automatically = false", "focus_vertical_switches_workspace = true",
                     "default_workspaces = 4"}},
        {"six fingers write five", [](LatSettings& s) { s.swipeFingers = 6; }, "[swipe.gesture]",
         QStringList{"fingers_count = 5", "direction = \"Natural\"", "vertical = true"}},
        {"a width rule without an identifier still drops the default width",
         [](LatSettings& s) { s.appRules = {AppRule(QString(), QStringLiteral("Nameless"), RuleAction::width(0.5))}; },
         "[windows.lat_default_width]", std::nullopt},
        {"a float rule keeps the default width",
         [](LatSettings& s) {
             // A float rule doesn't set a width, so the default-width table stays, with its 0.5.
             s.appRules = {AppRule(QStringLiteral("a.b"), QStringLiteral("B"), RuleAction::float_())};
         },
         "[windows.lat_default_width]", QStringList{"title = \".*\"", "width = 0.5"}},
    };
    // Every case starts from default settings, so one case's change never carries over into the
    // next.
    for (const auto& c : cases) {
        LatSettings settings;
        c.change(settings);
        const QString text = render(settings);
        // The message carries the case's description and header, because several cases share a
        // description.
        EXPECT_EQ(sectionLines(text, QLatin1String(c.header)), c.lines) << c.what << " — " << c.header;
    }
}

TEST(ConfigRendering, SectionsAreInTheirOrderWithOptionalOnesLeftOutWhole)
{
    // Dimming and one app rule are the two additions that make every optional section show up.
    LatSettings everything;
    everything.dimInactiveWindows = true;
    everything.appRules = {AppRule(QStringLiteral("org.gnu.Emacs"), QStringLiteral("Emacs"), RuleAction::float_())};
    EXPECT_EQ(sectionHeaders(render(everything)),
              (QStringList{"[options]", "[padding]", "[swipe]", "[swipe.gesture]", "[swipe.scroll]", "[decorations]",
                           "[decorations.active.border]", "[decorations.inactive.dim]", "[bindings]",
                           "[windows.lat_default_width]", "[windows.lat_gaps]", "[windows.app_org_gnu_emacs]"}));

    LatSettings least;
    // The least case: canvas and no gaps drop both lat_ window tables, and without dimming its
    // section is absent.
    least.setLayoutMode(LatSettings::LayoutMode::canvas);
    least.padding = Padding::none;
    const QString text = render(least);
    EXPECT_EQ(sectionHeaders(text),
              (QStringList{"[options]", "[padding]", "[swipe]", "[swipe.gesture]", "[swipe.scroll]", "[decorations]",
                           "[decorations.active.border]", "[bindings]"}));
    // Exactly one empty line before each section after the comment, and one final line feed.
    EXPECT_FALSE(text.contains(QLatin1String("\n\n\n")));
    // The text ends on a line that finishes with a closing quote, followed by exactly one line
    // feed.
    EXPECT_TRUE(text.endsWith(QLatin1String("\"\n")));
    // Eight blank lines, one before each of the eight sections, which means nothing else in the
    // text is separated by a blank line.
    EXPECT_EQ(text.count(QLatin1String("\n\n")), 8);
}

TEST(ConfigRendering, WindowTablesForAppRules)
{
    LatSettings settings;
    // Eight rules: a duplicate identifier, one with no identifier, one differing only in case,
    // three height variants, and one whose identifier tries to close the table header.
    settings.appRules = {
        AppRule(QStringLiteral("com.apple.TextEdit"), QStringLiteral("TextEdit"), RuleAction::width(0.66), true, 0.5),
        AppRule(QStringLiteral("com.apple.TextEdit"), QStringLiteral("TextEdit"), RuleAction::float_(), true, 0.5),
        AppRule(QString(), QStringLiteral("skipped"), RuleAction::float_()),
        AppRule(QStringLiteral("COM.APPLE.textedit"), QStringLiteral("again"), RuleAction::width(2.5), false, 0.5),
        AppRule(QStringLiteral("org.x"), QStringLiteral("X"), RuleAction::width(0.75), true, 0.01),
        AppRule(QStringLiteral("org.y"), QStringLiteral("Y"), RuleAction::width(0.75), true, 7.0),
        AppRule(QStringLiteral("org.z"), QStringLiteral("Z"), RuleAction::width(0.75), true),
        AppRule(QStringLiteral("evil\"]\n[bindings]"), QStringLiteral("E"), RuleAction::float_()),
    };
    // Default gaps are in effect, so every rule table gets padding lines of 4.
    const QString text = render(settings);
    // Wraps sectionLines for this text; the result is an optional, so a table that is missing
    // compares unequal rather than empty.
    const auto table = [&](const char* name) { return sectionLines(text, QLatin1String(name)); };

    EXPECT_EQ(table("[windows.app_com_apple_textedit]"),
              (QStringList{"title = \".*\"", "bundle_id = \"com.apple.TextEdit\"", "width = 0.66", "stack = true",
                           "height = 0.5", "horizontal_padding = 4", "vertical_padding = 4"}));
    // Floating: neither stack nor height, whatever the rule says.
    EXPECT_EQ(table("[windows.app_com_apple_textedit_2]"),
              (QStringList{"title = \".*\"", "bundle_id = \"com.apple.TextEdit\"", "floating = true",
                           "horizontal_padding = 4", "vertical_padding = 4"}));
    // A third rule whose identifier differs only in case shares the safe name; the width is
    // clamped to the whole display; without stacking there is no height.
    EXPECT_EQ(table("[windows.app_com_apple_textedit_3]"),
              (QStringList{"title = \".*\"", "bundle_id = \"COM.APPLE.textedit\"", "width = 1.0",
                           "horizontal_padding = 4", "vertical_padding = 4"}));
    // Index 4 is the height line, after title, bundle_id, width and stack; 0.01 clamps up to 0.1
    // and 7.0 down to 1.0.
    EXPECT_EQ(table("[windows.app_org_x]")->at(4), QLatin1String("height = 0.1"));
    EXPECT_EQ(table("[windows.app_org_y]")->at(4), QLatin1String("height = 1.0"));
    // Created without a height argument, this rule writes stack but no height line.
    EXPECT_EQ(table("[windows.app_org_z]"),
              (QStringList{"title = \".*\"", "bundle_id = \"org.z\"", "width = 0.75", "stack = true",
                           "horizontal_padding = 4", "vertical_padding = 4"}));
    // The quote, bracket, line feed and bracket of the identifier each become one underscore in
    // the name, while the bundle_id value keeps them escaped.
    EXPECT_EQ(table("[windows.app_evil____bindings_]"),
              (QStringList{"title = \".*\"", "bundle_id = \"evil\\\"]\\n[bindings]\"", "floating = true",
                           "horizontal_padding = 4", "vertical_padding = 4"}));
    // The bindings header appears only once, so the identifier didn't start a section of its own.
    EXPECT_EQ(text.count(QLatin1String("\n[bindings]\n")), 1);
    // The rule without an identifier has no table, and the width rules remove the default one.
    EXPECT_EQ(text.count(QLatin1String("[windows.")), 1 + 7);
    EXPECT_FALSE(text.contains(QLatin1String("lat_default_width")));

    // Without gaps the rule tables have no padding lines.
    settings.padding = Padding::none;
    // Only the padding setting changed; the rule lines stay, but the padding lines go away.
    EXPECT_EQ(sectionLines(render(settings), QStringLiteral("[windows.app_org_z]")),
              (QStringList{"title = \".*\"", "bundle_id = \"org.z\"", "width = 0.75", "stack = true"}));
}

TEST(ConfigRendering, SafeAndUniqueTableNames)
{
    const struct
    {
        // Each case is an identifier and the table name safeName must turn it into.
        QString bundleId;
        const char* name;
    } cases[] = {
        {QStringLiteral("com.apple.TextEdit"), "app_com_apple_textedit"},
        {QStringLiteral("org.gnome.Terminal-2_x"), "app_org_gnome_terminal_2_x"},
        {QStringLiteral(""), "app_"},
        {QStringLiteral("a b\tc\"d]e"), "app_a_b_c_d_e"},
        {QStringLiteral("é.日本"), "app_____"},
        {QStringLiteral("x🙂y"), "app_x_y"}, // one scalar, one "_"
        {QStringLiteral("\u212A"), "app_k"},   // the Kelvin sign lower-cases to an ASCII k
    };
    // Traced: letters are lower-cased, digits and underscores kept, and every other character,
    // whether ASCII or not, becomes one underscore, so "org.gnome.Terminal-2_x" becomes
    // "app_org_gnome_terminal_2_x".
    for (const auto& c : cases)
        EXPECT_EQ(LatConfigGenerator::safeName(c.bundleId), QLatin1String(c.name)) << c.name;
    // Four characters give four underscores after the four-character "app_" prefix.
    EXPECT_EQ(LatConfigGenerator::safeName(QStringLiteral("é.日本")).size(), 4 + 4);

    // The two names the renderer uses for its own tables start out taken, so no rule table can
    // take them.
    QSet<QString> taken{QStringLiteral("lat_default_width"), QStringLiteral("lat_gaps")};
    EXPECT_EQ(LatConfigGenerator::uniqueName(QStringLiteral("app_x"), taken), QLatin1String("app_x"));
    EXPECT_EQ(LatConfigGenerator::uniqueName(QStringLiteral("app_x_2"), taken), QLatin1String("app_x_2"));
    // The next "app_x" skips the suffix that is already taken.
    EXPECT_EQ(LatConfigGenerator::uniqueName(QStringLiteral("app_x"), taken), QLatin1String("app_x_3"));
    // A reserved name gets a suffix just like a rule's name would.
    EXPECT_EQ(LatConfigGenerator::uniqueName(QStringLiteral("lat_gaps"), taken), QLatin1String("lat_gaps_2"));
    // Two reserved names plus the four returned above: uniqueName adds every name it gives out to
    // the set.
    EXPECT_EQ(taken.size(), 6);
}

// The rendering names its tables as uniqueName() would, one rule after the other, also when
// suffixed names collide with identifiers of their own.
TEST(ConfigRendering, TableNamesOfManyRulesAreThoseOfUniqueName)
{
    // Identifiers whose safe names collide with suffixed names (x.2 with app_x_2, x_3 with
    // app_x_3), then 3000 more to drive the suffixes far up.
    QStringList ids = {"x", "x", "x.2", "x", "x.2", "x_3", "x", "X", "x.2.2", "x.2", "x_6", "x", "x.6"};
    // Every third extra identifier is x.2 and the others are x, so two suffix chains grow
    // together.
    for (int i = 0; i < 3000; ++i)
        ids << (i % 3 == 0 ? "x.2" : "x");
    LatSettings settings;
    for (const QString& id : ids)
        settings.appRules.append(AppRule(id, id, RuleAction::float_()));

    // The expected names come from calling uniqueName in rule order, starting from the same two
    // reserved names.
    QSet<QString> taken{QStringLiteral("lat_default_width"), QStringLiteral("lat_gaps")};
    QStringList expected;
    for (const QString& id : ids)
        expected << "[windows." + LatConfigGenerator::uniqueName(LatConfigGenerator::safeName(id), taken) + "]";
    QStringList headers;
    // Only rule tables start with "[windows.app_"; the lat_ tables are left out.
    for (const QString& line : render(settings).split('\n')) {
        if (line.startsWith("[windows.app_"))
            headers << line;
    }
    EXPECT_EQ(headers, expected);
    // All 3013 headers are distinct, one for each rule.
    EXPECT_EQ(QSet<QString>(headers.cbegin(), headers.cend()).size(), ids.size());
    // Traced: the third rule, x.2, finds app_x_2 taken and gets app_x_2_2; the fourth, x, skips
    // app_x_2 and gets app_x_3; x_3 then finds app_x_3 taken and gets app_x_3_2.
    EXPECT_EQ(headers.mid(0, 13),
              (QStringList{"[windows.app_x]", "[windows.app_x_2]", "[windows.app_x_2_2]", "[windows.app_x_3]",
                           "[windows.app_x_2_3]", "[windows.app_x_3_2]", "[windows.app_x_4]", "[windows.app_x_5]",
                           "[windows.app_x_2_2_2]", "[windows.app_x_2_4]", "[windows.app_x_6]", "[windows.app_x_7]",
                           "[windows.app_x_6_2]"}));
}

TEST(ConfigRendering, BindingsFollowOverridesModifiersAndWorkspaces)
{
    using Binding = LatConfigGenerator::Binding;
    LatSettings settings;
    // With default settings: 21 regular bindings plus focus and move bindings for each of the 4
    // default workspaces.
    const QList<Binding> defaults = LatConfigGenerator::bindings(settings);
    ASSERT_EQ(defaults.size(), 21 + 8);
    EXPECT_EQ(defaults.front(), (Binding{"window_focus_west", {"ctrl + alt - h", "ctrl + alt - leftarrow"}}));

    // The modifier set changes every default and every workspace binding.
    settings.modKey = LatSettings::ModKey::alt;
    // Index 4 is the swap-west binding; swapping adds shift to the chosen modifier set.
    EXPECT_EQ(LatConfigGenerator::bindings(settings)[4],
              (Binding{"window_swap_west", {"alt + shift - h", "alt + shift - leftarrow"}}));
    settings.modKey = LatSettings::ModKey::cmdAlt;
    // The last binding is the move to the last default workspace, with the modifier set plus
    // shift.
    EXPECT_EQ(LatConfigGenerator::bindings(settings).back(),
              (Binding{"window_virtualmovenum_4", {"cmd + alt + shift - 4"}}));

    // Overrides: replaced in their order, an empty list switches off, unknown ids are unused,
    // workspace bindings never change; an empty table is like none.
    settings.modKey = LatSettings::ModKey::ctrlAlt;
    // Overrides are keyed by action id, and each holds a list of combos in the order they are
    // written.
    settings.shortcutOverrides = LatSettings::ShortcutOverrides{
        {"window_focus_west", {combo("cmd + shift - y"), combo("f5")}},
        {"retile", {}},
        {"not_an_action", {combo("ctrl - q")}},
        {"window_virtualnum_1", {combo("ctrl - q")}},
    };
    const QList<Binding> overridden = LatConfigGenerator::bindings(settings);
    // The empty list for retile takes one regular binding away; the unknown id adds nothing.
    EXPECT_EQ(overridden.size(), 20 + 8);
    EXPECT_EQ(overridden.front(), (Binding{"window_focus_west", {"cmd + shift - y", "f5"}}));
    EXPECT_FALSE(std::any_of(overridden.begin(), overridden.end(), [](const Binding& b) { return b.id == "retile"; }));
    // Index 20 is the first workspace binding after the 20 regular ones left; its ctrl override is
    // ignored.
    EXPECT_EQ(overridden[20], (Binding{"window_virtualnum_1", {"ctrl + alt - 1"}}));
    const QString text = render(settings);
    // Two combos are written as an array, in the order of the override.
    EXPECT_TRUE(text.contains(QLatin1String("\nwindow_focus_west = [\"cmd + shift - y\", \"f5\"]\n")));
    EXPECT_FALSE(text.contains(QLatin1String("retile")));
    EXPECT_FALSE(text.contains(QLatin1String("not_an_action")));

    settings.shortcutOverrides = LatSettings::ShortcutOverrides{};
    // Setting an empty override table gives the same list as the fresh defaults.
    EXPECT_EQ(LatConfigGenerator::bindings(settings), defaults);

    // Twelve workspaces bind the first nine; none while workspaces are off.
    settings.virtualWorkspaceCount = 12;
    // Twelve workspaces are clamped to nine, so the last binding is the move to workspace 9.
    EXPECT_EQ(LatConfigGenerator::bindings(settings).back(),
              (Binding{"window_virtualmovenum_9", {"ctrl + alt + shift - 9"}}));
    settings.virtualWorkspacesEnabled = false;
    // With workspaces off, only the 21 regular bindings remain.
    EXPECT_EQ(LatConfigGenerator::bindings(settings).size(), 21);
}

// Key names come from the settings file; whatever they hold stays inside one string.
TEST(ConfigRendering, KeyNamesFromTheSettingsFileAreQuoted)
{
    LatSettings settings;
    // The first flag is ctrl, as the "ctrl - " prefix in the expected text shows; the key name
    // carries a quote, line feeds and a table header.
    LatKeyCombo hostile{true, false, false, false, QStringLiteral("h\"\n[options]\nlayout = \"canvas")};
    settings.shortcutOverrides = LatSettings::ShortcutOverrides{{"window_center", {hostile}}};
    const QString text = render(settings);
    // A single combo is written as a plain string and not an array, with every quote and line feed
    // of the key name escaped.
    EXPECT_TRUE(text.contains(QLatin1String("\nwindow_center = \"ctrl - h\\\"\\n[options]\\nlayout = \\\"canvas\"\n")));
    // Only the genuine options header is there; the one in the key name stayed inside the string.
    EXPECT_EQ(text.count(QLatin1String("[options]\n")), 1);
    // Default settings write no layout line, so any line starting "layout =" could only have come
    // from the key name.
    EXPECT_FALSE(text.contains(QLatin1String("\nlayout =")));
}
