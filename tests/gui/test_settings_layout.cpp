/*
 * Tests for the layout settings page, run under GoogleTest with QTest driving a real window. The
 * first tests call pure rules directly: LayoutPage::toggledPresets, the display clamps,
 * EdgeRow::parse and the HighlightColorPicker names and colours. Later tests build a ShownPage,
 * drive it with simulated clicks and keys, then read settings.json or the engine TOML back to see
 * what was written. The rest checks that the page follows the shared store, tab order and
 * accessibility data, and rendered pixels. All tests share the global store() and its file, so a
 * case sets the store first, builds the page, and only then takes its snapshot.
 */
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatSymbolView.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/EdgeRow.h"
#include "SettingsWindow/HighlightColorPicker.h"
#include "SettingsWindow/HighlightSwatch.h"
#include "SettingsWindow/LayoutModeCard.h"
#include "SettingsWindow/LayoutModePicker.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsChip.h"
#include "SettingsWindow/WidthLabel.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_settings_support.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using Mode = LatSettings::LayoutMode;
using Style = LatSettings::ActiveHighlight;
using Color = LatSettings::HighlightColor;

namespace {

using settingstest::fileBytes;
using settingstest::fileObject;
using settingstest::fileTime;
using settingstest::geometryIn;
using settingstest::handEdit;
using settingstest::store;

// Flushes any background writes and returns the file's bytes. If the file cannot be opened it
// returns an empty array, so contains() checks fail as failed expectations rather than crashing.
QByteArray readAll(const QString& path)
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes sure settings.json exists, so "unchanged" compares real bytes.
void touchSettings()
{
    // Flipping a field outside the keys these tests compare gives the store a real change to
    // write, and leaves the layout keys as the case set them.
    store().update([](LatSettings& s) { s.mouseFollowsFocus = !s.mouseFollowsFocus; });
}

// The page alone in a window, shown and active.
struct ShownPage : settingstest::PageWindow<LayoutPage>
{
    // The 640 by 900 default fits the whole column. PagePictures passes other sizes to check the
    // narrow layout.
    explicit ShownPage(QSize size = {640, 900}) : PageWindow(size) {}

    // Finds a chip by its visible label. On a miss it records a non-fatal failure and returns the
    // first chip, so the test goes on instead of dereferencing null. The list must not be empty,
    // because front() needs an element.
    SettingsChip* chip(const QList<SettingsChip*>& chips, const QString& label) const
    {
        for (SettingsChip* c : chips)
            if (c->label() == label)
                return c;
        ADD_FAILURE() << "no chip " << qPrintable(label);
        return chips.front();
    }
    // The click lands at the centre of the widget's own rect, in widget-local coordinates, so it
    // hits whatever the widget draws there.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    void clickDefault(const QString& label) { click(chip(page->defaultWidthChips(), label)); }
    void clickPreset(const QString& label) { click(chip(page->presetChips(), label)); }
    // Clicks the middle of one segment's rect, so the index chooses the segment. For example, 2 on
    // the padding picker stores "spacious", and 0 on the animation picker stores "off".
    void clickSegment(LatSegmentedPicker* picker, int index)
    {
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center());
    }
    // Rows are indexed top, bottom, left, right. The cases bear this out: edge(0) sets top,
    // edge(1) sets bottom, edge(2) sets left, and edge(3) is announced as "Right".
    EdgeRow* edge(int index) const { return page->edgeRows()[index]; }
    // Focuses the field, selects its text so the typing replaces the old value instead of
    // appending to it, and presses Return to commit. Without the select, typing "12" over "0"
    // would give "012".
    void type(EdgeRow* row, const QString& text)
    {
        QLineEdit* field = row->field();
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void step(EdgeRow* row, bool up)
    {
        QWidget* s = row->stepper();
        // A click at a quarter of the stepper's height hits its upper half and steps up; three
        // quarters hits the lower half and steps down. The cases show one step moves by 4, for
        // example 3 to 7.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, up ? s->height() / 4 : s->height() * 3 / 4));
    }
    // Indexes swatches() by the enum's integer value, so it relies on the swatches being in enum
    // order. The accessibility test checks that order as accent, blue, purple, pink, orange,
    // green, graphite.
    HighlightSwatch* swatch(Color c) const { return page->colorPicker()->swatches()[int(c)]; }
};

// Builds the JSON array form of a width list, for comparing presetColumnWidths as the file holds
// it.
QJsonArray numbers(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// Builds the screenEdgeInsets object in the file's shape, with named top, bottom, left and right
// keys, for comparison with fileObject() values.
QJsonValue edgesJson(qint64 top, qint64 bottom, qint64 left, qint64 right)
{
    return QJsonObject{{"top", top}, {"bottom", bottom}, {"left", left}, {"right", right}};
}

} // namespace

// Rules

TEST(SettingsLayout, PresetTogglingKeepsAtLeastOneSortedWidth)
{
    // A nullopt in expected means toggledPresets refuses the change; the cases use it where
    // removing the width would leave the list empty.
    struct Case
    {
        const char* name;
        QList<double> presets;
        double width;
        std::optional<QList<double>> expected;
    };
    // Widths within 0.005 count as the same width, and any result comes back sorted. Worked case:
    // toggling 0.5 in {0.497, 0.5, 0.504, 0.66} removes the first three entries, which are 0.003,
    // 0 and 0.004 away, and leaves {0.66}. 0.505 counts as a separate width, so 0.5 is added
    // beside it.
    const Case cases[] = {
        {"add a quarter", {0.5, 0.66, 1.0}, 0.25, QList<double>{0.25, 0.5, 0.66, 1.0}},
        {"remove two thirds", {0.25, 0.5, 0.66, 1.0}, 0.66, QList<double>{0.25, 0.5, 1.0}},
        {"the last one stays", {0.5}, 0.5, std::nullopt},
        {"the last one within tolerance stays", {0.503}, 0.5, std::nullopt},
        {"adding sorts stored disorder", {1.0, 0.5}, 0.75, QList<double>{0.5, 0.75, 1.0}},
        {"removing sorts stored disorder", {1.0, 0.25, 0.5}, 0.25, QList<double>{0.5, 1.0}},
        {"every entry within 0.005 goes", {0.497, 0.5, 0.504, 0.66}, 0.5, QList<double>{0.66}},
        {"0.005 apart is another width", {0.505, 0.66}, 0.5, QList<double>{0.5, 0.505, 0.66}},
        {"an empty list gets the width", {}, 0.9, QList<double>{0.9}},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the case name, so a failing row can be told apart
        // from its neighbours.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutPage::toggledPresets(c.presets, c.width), c.expected);
    }
}

TEST(SettingsLayout, DisplayedValuesOfHandEditedNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct WidthCase
    {
        double stored;
        int shown;
    };
    // The shown highlight width is clamped to 1 through 8, and fractions are dropped downward: 2.5
    // shows 2 and 7.99 shows 7. Infinities clamp to the nearest end, while NaN shows 3, the same
    // width an absent setting shows.
    for (const WidthCase c :
         {WidthCase{3, 3}, {2.5, 2}, {7.99, 7}, {8, 8}, {1e308, 8}, {inf, 8}, {-inf, 1}, {0.4, 1}, {-3, 1}, {nan, 3}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LayoutPage::displayedHighlightWidth(c.stored), c.shown);
    }
    struct EdgeCase
    {
        qint64 stored;
        qint64 shown;
    };
    // Stored edges show clamped to 0 through 400, and the qint64 extremes are included to prove
    // the clamp handles them: min shows 0 and max shows 400.
    for (const EdgeCase c : {EdgeCase{0, 0},
                             {12, 12},
                             {400, 400},
                             {401, 400},
                             {-1, 0},
                             {std::numeric_limits<qint64>::min(), 0},
                             {std::numeric_limits<qint64>::max(), 400}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LayoutPage::displayedEdge(c.stored), c.shown);
    }
    // Each of the three ring styles has its own caption; the page's style row shows these same
    // strings.
    EXPECT_EQ(LayoutPage::highlightCaption(Style::none), "No ring");
    EXPECT_EQ(LayoutPage::highlightCaption(Style::border), "A thin, sharp ring");
    EXPECT_EQ(LayoutPage::highlightCaption(Style::glow), "A wide, soft ring");
}

// EdgeRow::parse reads whole numbers in the given locale, so "1.000" is a thousand in German,
// where the dot groups digits.
TEST(SettingsLayout, EdgeFieldReadsWholeNumbersInTheLocale)
{
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    struct Case
    {
        QString text;
        QLocale locale;
        std::optional<qint64> expected;
    };
    // Surrounding spaces are accepted, but units or fractions make the text unreadable and give
    // nullopt. Values past the qint64 range saturate to max or min instead of failing. "12,5" in
    // German is a decimal fraction and is rejected like "12.5" in the C locale.
    const Case cases[] = {
        {"12", c, 12},
        {" 12 ", c, 12},
        {"500", c, 500},
        {"-3", c, -3},
        {"0", c, 0},
        {"1.000", german, 1000},
        {"1000", german, 1000},
        {"99999999999999999999", c, max},
        {"-99999999999999999999", c, min},
        {"", c, std::nullopt},
        {"abc", c, std::nullopt},
        {"12pt", c, std::nullopt},
        {"12.5", c, std::nullopt},
        {"12,5", german, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString() + " " + k.locale.name().toStdString());
        EXPECT_EQ(EdgeRow::parse(k.text, k.locale), k.expected);
    }
}

TEST(SettingsLayout, SwatchColoursAndNames)
{
    struct Case
    {
        Color color;
        QString name;
        QColor expected; // invalid: the desktop's accent
    };
    const Case cases[] = {
        {Color::accent, "Accent color", QColor()},
        {Color::blue, "Blue", QColor(0x0A, 0x84, 0xFF)},
        {Color::purple, "Purple", QColor(0xBF, 0x5A, 0xF2)},
        {Color::pink, "Pink", QColor(0xFF, 0x37, 0x5F)},
        {Color::orange, "Orange", QColor(0xFF, 0x9F, 0x0A)},
        {Color::green, "Green", QColor(0x30, 0xD1, 0x58)},
        {Color::graphite, "Graphite", QColor(0x8E, 0x8E, 0x93)},
    };
    // Sets the palette highlight to a known colour, so the accent swatch, which follows the
    // palette, has a value to compare against.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(palette);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(HighlightColorPicker::name(c.color), c.name);
        // An invalid expected colour marks the accent case; it is compared against the palette
        // highlight set above.
        EXPECT_EQ(HighlightColorPicker::color(c.color), c.expected.isValid() ? c.expected : QColor(0x12, 0x34, 0x56));
    }
    // colorFromHex rejects a bare "#", non-hex digits and a sign, and reads six hex digits as an
    // opaque RGB colour.
    EXPECT_EQ(HighlightColorPicker::colorFromHex("#"), std::nullopt);
    EXPECT_EQ(HighlightColorPicker::colorFromHex("#GG0000"), std::nullopt);
    EXPECT_EQ(HighlightColorPicker::colorFromHex("#-10"), std::nullopt);
    EXPECT_EQ(HighlightColorPicker::colorFromHex("#FF0000"), QColor(255, 0, 0));
    // Resets to a default palette so later tests do not see the colour set above.
    QGuiApplication::setPalette(QPalette());
}

// Effects on the files

TEST(SettingsLayout, EachControlWritesItsOneFieldToSettingsJson)
{
    // Runs with reduce motion on, so the page's rows open and close at once and the clicks below
    // meet settled widgets.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // before puts the store into a starting state, act drives the page, and key with expected name
    // the one settings.json field that must change.
    struct Case
    {
        const char* name;
        std::function<void(LatSettings&)> before;
        std::function<void(ShownPage&)> act;
        const char* key;
        QJsonValue expected;
    };
    const Case cases[] = {
        {"canvas card", [](LatSettings& s) { s.layout.reset(); },
         [](ShownPage& p) { p.click(p.page->modePicker()->cards()[1]); }, "layout", "canvas"},
        // Columns is what an absent layout reads as; the click stores it.
        {"columns card over an absent layout", [](LatSettings& s) { s.layout.reset(); },
         [](ShownPage& p) { p.click(p.page->modePicker()->cards()[0]); }, "layout", "columns"},
        {"new window width two thirds", [](LatSettings& s) { s.defaultColumnWidth = 0.5; },
         [](ShownPage& p) { p.clickDefault("\u2154"); }, "defaultColumnWidth", 0.66},
        {"new window width from an odd value", [](LatSettings& s) { s.defaultColumnWidth = 0.504; },
         [](ShownPage& p) { p.clickDefault("\u00BD"); }, "defaultColumnWidth", 0.5},
        {"preset quarter",
         [](LatSettings& s) {
             // Leaves out the quarter width, so clicking its chip has something to add.
             s.presetColumnWidths = {0.5, 0.66, 1.0};
         },
         [](ShownPage& p) { p.clickPreset("\u00BC"); }, "presetColumnWidths", numbers({0.25, 0.5, 0.66, 1.0})},
        {"centre switch", [](LatSettings& s) { s.autoCenter = false; },
         [](ShownPage& p) { p.click(p.page->centerRow()->toggle()); }, "autoCenter", true},
        {"spacious", [](LatSettings& s) { s.padding = LatSettings::PaddingPreset::comfy; },
         [](ShownPage& p) { p.clickSegment(p.page->paddingPicker(), 2); }, "padding", "spacious"},
        {"animation off", [](LatSettings& s) { s.animation = LatSettings::AnimationSpeed::smooth; },
         [](ShownPage& p) { p.clickSegment(p.page->animationPicker(), 0); }, "animation", "off"},
        {"dim switch", [](LatSettings& s) { s.dimInactiveWindows = false; },
         [](ShownPage& p) { p.click(p.page->dimRow()->toggle()); }, "dimInactiveWindows", true},
        {"halo", [](LatSettings& s) { s.highlight.reset(); },
         [](ShownPage& p) { p.clickSegment(p.page->stylePicker(), 2); }, "highlight", "glow"},
        // Off is what an absent style reads as; choosing it explicitly after another stores it.
        {"style off", [](LatSettings& s) { s.highlight = Style::border; },
         [](ShownPage& p) { p.clickSegment(p.page->stylePicker(), 0); }, "highlight", "none"},
        {"blue swatch",
         [](LatSettings& s) {
             // A ring style is set so the colour row is shown and its swatches can be clicked.
             s.highlight = Style::border;
             s.highlightColorChoice.reset();
         },
         [](ShownPage& p) { p.click(p.swatch(Color::blue)); }, "highlightColorChoice", "blue"},
        {"accent swatch over an absent choice",
         [](LatSettings& s) {
             s.highlight = Style::border;
             s.highlightColorChoice.reset();
         },
         [](ShownPage& p) { p.click(p.swatch(Color::accent)); }, "highlightColorChoice", "accent"},
        {"width slider to the end",
         [](LatSettings& s) {
             s.highlight = Style::border;
             // With the width absent the slider sits at the default of 3, so End visibly moves it.
             s.highlightWidthPoints.reset();
         },
         [](ShownPage& p) {
             // The slider needs focus to take key events; End moves it to its maximum, which the
             // case expects as 8.
             p.page->widthSlider()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(p.page->widthSlider(), Qt::Key_End);
         },
         "highlightWidthPoints", 8},
        {"top edge typed", [](LatSettings& s) { s.screenEdgeInsets.reset(); },
         [](ShownPage& p) { p.type(p.edge(0), "12"); }, "screenEdgeInsets", edgesJson(12, 0, 0, 0)},
        {"left edge stepped", [](LatSettings& s) { s.screenEdgeInsets.reset(); },
         [](ShownPage& p) { p.step(p.edge(2), true); }, "screenEdgeInsets", edgesJson(0, 0, 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the store state its own before leaves, on top of what earlier
        // cases wrote.
        store().update(c.before);
        touchSettings();
        // The page is built after the store update, and the snapshot is taken after the page
        // exists, so only the act is measured.
        ShownPage p;
        const QJsonObject before = fileObject();
        c.act(p);
        // Read back from the file: the value there is the proof it was written (its time may
        // not move, within the file system's clock step of the last write).
        QJsonObject after = fileObject();
        // Proves the case really changes the key; otherwise the equality below would pass without
        // anything being written. Being an ASSERT, a failure here ends the whole test, and later
        // cases do not run.
        ASSERT_NE(before.value(c.key), c.expected);
        EXPECT_EQ(after.value(c.key), c.expected);
        // Nothing else changed.
        if (before.contains(c.key))
            after.insert(c.key, before.value(c.key));
        else
            after.remove(c.key);
        EXPECT_EQ(after, before);
    }
}

TEST(SettingsLayout, PageChangesReachEngineToml)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // Makes the config writer react to store changes, so page edits are turned into the engine
    // TOML that the steps read.
    LatConfigWriter::shared().startObserving();
    store().update([](LatSettings& s) {
        s.padding = LatSettings::PaddingPreset::comfy; // 4 around each window
        s.screenEdgeInsets.reset();
        s.highlight.reset();
    });
    // One page serves all steps, and each step builds on the previous one: the preset step adds to
    // the widths the first step left.
    ShownPage p;
    const QString toml = LatPaths::engineConfigFile();
    struct Step
    {
        const char* name;
        std::function<void()> act;
        QList<QByteArray> lines;
    };
    // A step passes when every listed line appears somewhere in the file. The top edge typed as
    // 500 clamps to 400, and with the padding of 4 it is written as "top = 404", while the
    // untouched bottom edge is written as 4. The outline step writes 3.0 because the width is
    // absent, and absent shows as 3.
    const Step steps[] = {
        {"two thirds", [&] { p.clickDefault("\u2154"); }, {"width = 0.66\n"}},
        {"presets", [&] { p.clickPreset("\u00BC"); }, {"preset_column_widths = [0.25, 0.5, 0.66, 1.0]\n"}},
        {"top edge 500", [&] { p.type(p.edge(0), "500"); }, {"top = 404\n", "bottom = 4\n"}},
        {"outline in green",
         [&] {
             p.clickSegment(p.page->stylePicker(), 1);
             p.click(p.swatch(Color::green));
         },
         {"enabled = true\n", "color = \"#30D158\"\n", "width = 3.0\n"}},
        {"canvas", [&] { p.click(p.page->modePicker()->cards()[1]); }, {"layout = \"canvas\"\n"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        // readAll flushes pending writes before reading, so the file reflects the step just taken.
        const QByteArray text = readAll(toml);
        for (const QByteArray& line : s.lines)
            EXPECT_TRUE(text.contains(line)) << line.constData() << "\n" << text.constData();
    }
    // Canvas drops the default width table: the engine keeps each window's own size.
    EXPECT_FALSE(readAll(toml).contains("[windows.lat_default_width]"));
}

TEST(SettingsLayout, PresetChipSequences)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        // stored is the list before the clicks, and written says whether settings.json's bytes
        // must differ afterwards.
        QList<double> stored;
        QStringList clicks;
        QList<double> expected;
        bool written;
    };
    const Case cases[] = {
        {"add then remove", {0.5, 0.66, 1.0}, {"\u00BC", "\u2154"}, {0.25, 0.5, 1.0}, true},
        {"only preset stays", {0.5}, {"\u00BD"}, {0.5}, false},
        {"stored order is sorted", {1.0, 0.5}, {"\u00BE"}, {0.5, 0.75, 1.0}, true},
        {"down to one, then no further", {0.5, 1.0}, {"Full", "\u00BD", "\u00BD"}, {0.5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update([&](LatSettings& s) { s.presetColumnWidths = c.stored; });
        touchSettings();
        ShownPage p;
        // Both snapshots are taken after the page is built, so a write made while loading is not
        // counted against the clicks.
        const QByteArray bytes = fileBytes();
        const QDateTime mtime = fileTime();
        for (const QString& label : c.clicks)
            p.clickPreset(label);
        EXPECT_EQ(store().settings().presetColumnWidths, c.expected);
        EXPECT_EQ(fileBytes() != bytes, c.written);
        if (!c.written) {
            // Only the unwritten case checks the time: a skipped write must leave it alone, but a
            // real write may not move it, within the file system's clock step.
            EXPECT_EQ(fileTime(), mtime);
        }
        // The chips show the stored list.
        for (SettingsChip* chip : p.page->presetChips())
            EXPECT_EQ(chip->isSelected(),
                      LayoutPage::isPreset(c.expected, WidthLabel::all()[p.page->presetChips().indexOf(chip)]))
                << qPrintable(chip->label());
        // The only preset left stays selected.
        if (c.expected.size() == 1) {
            // The remaining width is looked up by its label, so the lone preset that was refused
            // removal still shows as selected.
            EXPECT_TRUE(p.chip(p.page->presetChips(), WidthLabel::label(c.expected.front()))->isSelected());
        }
    }
}

TEST(SettingsLayout, NewWindowWidthChipSelection)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        double stored;
        QString selected; // empty: none
    };
    // Within 0.005 of a chip's width still selects that chip: both 0.504 and 0.496 select the half
    // chip, while 0.506 and 0.6 select none. An empty selected string means no chip is selected.
    const Case cases[] = {{0.5, "\u00BD"},   {0.504, "\u00BD"}, {0.506, ""},  {0.6, ""},
                          {0.496, "\u00BD"}, {1.0, "Full"},     {0.9, "90%"}, {0.33, "\u2153"}};
    // A single page is built before the loop, so each case tests that the page follows a store
    // update without being rebuilt.
    ShownPage p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().update([&](LatSettings& s) { s.defaultColumnWidth = c.stored; });
        for (SettingsChip* chip : p.page->defaultWidthChips()) {
            EXPECT_EQ(chip->isSelected(), chip->label() == c.selected) << qPrintable(chip->label());
            // The accessible checked state must match the drawn selection, so a screen reader
            // hears the same choice the chip shows.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(chip)->state().checked, chip->label() == c.selected);
        }
    }
    // A value matching no chip is kept until a chip is clicked.
    EXPECT_EQ(store().settings().defaultColumnWidth, 0.33);
}

TEST(SettingsLayout, CanvasModeDimsExactlyTheTwoWidthBlocks)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // A two-thirds width gives a selected chip to watch while dimmed, and autoCenter false lets a
    // later toggle prove that row stays live.
    store().update([](LatSettings& s) {
        s.layout = Mode::columns;
        s.defaultColumnWidth = 0.66;
        s.autoCenter = false;
    });
    touchSettings();
    ShownPage p;
    LayoutPage* page = p.page;
    const QList<QWidget*> blocks{page->defaultWidthBlock(), page->presetsBlock()};
    const QList<SettingsRow*> rows{page->defaultWidthRow(), page->presetsRow()};
    // A widget without an opacity effect counts as fully opaque, 1.0, so the check also covers
    // blocks that carry no effect.
    auto opacity = [](QWidget* w) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };

    p.click(page->modePicker()->cards()[1]);
    // Clicking the canvas card must switch the page to canvas before the block checks mean
    // anything.
    ASSERT_TRUE(page->canvas());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(blocks[i]->isEnabled());
        EXPECT_DOUBLE_EQ(opacity(blocks[i]), LatTheme::disabledOpacity);
        EXPECT_EQ(rows[i]->badge(), "Not used in Canvas");
        EXPECT_TRUE(rows[i]->badgeView()->isVisibleTo(rows[i]));
    }
    // The chips still show the choice, and take no clicks.
    EXPECT_TRUE(p.chip(page->defaultWidthChips(), "\u2154")->isSelected());
    // The two clicks below hit disabled blocks, which take no mouse input, so the file bytes must
    // stay the same.
    const QByteArray bytes = fileBytes();
    p.clickDefault("\u00BC");
    p.clickPreset("\u00BC");
    EXPECT_EQ(fileBytes(), bytes);
    // Every other control stays live and undimmed.
    QWidget* column = page->column();
    // Walks every descendant of the page column, skipping the two width blocks and anything inside
    // them; all the rest must be enabled and carry no graphics effect.
    for (QWidget* w : column->findChildren<QWidget*>()) {
        if (blocks.contains(w) || blocks[0]->isAncestorOf(w) || blocks[1]->isAncestorOf(w))
            continue;
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
        EXPECT_EQ(w->graphicsEffect(), nullptr) << w->metaObject()->className();
    }
    // autoCenter started false, so reaching true proves the centre row still works in canvas mode.
    p.click(page->centerRow()->toggle());
    EXPECT_TRUE(store().settings().autoCenter);

    // Back in columns everything is as before.
    p.click(page->modePicker()->cards()[0]);
    // Switching back to columns must undo all of it: enabled again, no opacity effect, and an
    // empty, hidden badge.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(blocks[i]->isEnabled());
        EXPECT_EQ(blocks[i]->graphicsEffect(), nullptr);
        EXPECT_EQ(rows[i]->badge(), "");
        EXPECT_FALSE(rows[i]->badgeView()->isVisibleTo(rows[i]));
    }
    // A quarter click now stores 0.25, which proves the chips take clicks again.
    p.clickDefault("\u00BC");
    EXPECT_EQ(store().settings().defaultColumnWidth, 0.25);
}

TEST(SettingsLayout, FocusRingRowsFollowTheStyle)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        std::function<void(LatSettings&)> apply;
        QString styleCaption;
        bool details;
        QString colorCaption;
        QString widthLabel;
        int slider;
    };
    // The cases run in order on one page, and only "absent" resets the store, so later cases keep
    // earlier choices: "accent chosen" is still glow. The colour caption is empty when a named
    // colour is chosen. The widths follow displayedHighlightWidth, so 2.5 shows 2 pt and 1e308
    // shows 8 pt.
    const Case cases[] = {
        {"absent", [](LatSettings& s) { s = LatSettings(); }, "No ring", false, "Follows your Mac's accent color",
         "3 pt", 3},
        {"outline", [](LatSettings& s) { s.highlight = Style::border; }, "A thin, sharp ring", true,
         "Follows your Mac's accent color", "3 pt", 3},
        {"halo in blue",
         [](LatSettings& s) {
             s.highlight = Style::glow;
             s.highlightColorChoice = Color::blue;
         },
         "A wide, soft ring", true, "", "3 pt", 3},
        {"accent chosen", [](LatSettings& s) { s.highlightColorChoice = Color::accent; }, "A wide, soft ring", true,
         "Follows your Mac's accent color", "3 pt", 3},
        {"fractional width", [](LatSettings& s) { s.highlightWidthPoints = 2.5; }, "A wide, soft ring", true,
         "Follows your Mac's accent color", "2 pt", 2},
        {"huge width", [](LatSettings& s) { s.highlightWidthPoints = 1e308; }, "A wide, soft ring", true,
         "Follows your Mac's accent color", "8 pt", 8},
        {"off again", [](LatSettings& s) { s.highlight = Style::none; }, "No ring", false,
         "Follows your Mac's accent color", "8 pt", 8},
    };
    ShownPage p;
    LayoutPage* page = p.page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update(c.apply);
        EXPECT_EQ(page->styleRow()->caption(), c.styleCaption);
        // focusRingDetailsWanted is the page's target state, while isVisible below checks that the
        // details have actually landed.
        EXPECT_EQ(page->focusRingDetailsWanted(), c.details);
        // Under reduce motion the rows land at once.
        EXPECT_EQ(page->focusRingDetails()->isVisible(), c.details);
        EXPECT_EQ(page->colorRow()->isVisible(), c.details);
        EXPECT_EQ(page->widthRow()->isVisible(), c.details);
        EXPECT_EQ(page->colorRow()->caption(), c.colorCaption);
        EXPECT_EQ(page->widthLabel()->text(), c.widthLabel);
        EXPECT_EQ(page->widthSlider()->value(), c.slider);
        EXPECT_EQ(page->widthRow()->caption(), "Thickness of the outline");
    }
}

TEST(SettingsLayout, FocusRingRowsOpenAndCloseAnimated)
{
    // Reduce motion is off here, so the details open through an animation that can be seen in
    // progress.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(false);
    store().update([](LatSettings& s) { s.highlight.reset(); });
    ShownPage p;
    LayoutPage* page = p.page;
    // With the highlight absent the style reads as none, so the details start fully closed.
    EXPECT_EQ(page->focusRingDetailsProgress(), 0);
    QWidget* details = page->focusRingDetails();

    p.clickSegment(page->stylePicker(), 1);
    EXPECT_EQ(page->styleRow()->caption(), "A thin, sharp ring");
    // Opening: in between for a while, then fully open and drawn directly again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const qreal t = page->focusRingDetailsProgress();
        return t > 0 && t < 1;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->focusRingDetailsProgress() == 1; }));
    // Once the animation is done, the details must return to their natural height for their width,
    // which is more than two minimum row heights, so both rows show.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return details->height() == details->heightForWidth(details->width())
               && details->height() > 2 * SettingsRow::minimumRowHeight;
    }));
    EXPECT_TRUE(page->colorRow()->isVisible());

    p.clickSegment(page->stylePicker(), 0);
    EXPECT_EQ(page->styleRow()->caption(), "No ring");
    // Closing runs the progress back to 0, and the details widget ends up hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->focusRingDetailsProgress() == 0; }));
    EXPECT_FALSE(details->isVisible());
}

TEST(SettingsLayout, EdgeRowsClampAndStoreFourZerosAsAbsent)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        // nullopt stands for absent insets, which the page and file treat as all four edges at 0.
        std::optional<ScreenEdges> before;
        std::function<void(ShownPage&)> act;
        std::optional<ScreenEdges> after;
        QString topField;
    };
    // Typed values clamp to 0 through 400, and unreadable text changes nothing while the field
    // shows the stored value again. Steps move by 4 and stop at the ends: 3 steps down to 0 and
    // 398 steps up to 400. When the last non-zero edge reaches 0 the insets become absent, and
    // setting one edge from absent stores all four.
    const Case cases[] = {
        {"typing 500 stores 400", std::nullopt, [](ShownPage& p) { p.type(p.edge(0), "500"); },
         ScreenEdges{400, 0, 0, 0}, "400"},
        {"typing a negative number stores 0", ScreenEdges{8, 4, 0, 0}, [](ShownPage& p) { p.type(p.edge(0), "-20"); },
         ScreenEdges{0, 4, 0, 0}, "0"},
        {"letters store nothing", ScreenEdges{8, 0, 0, 0}, [](ShownPage& p) { p.type(p.edge(0), "abc"); },
         ScreenEdges{8, 0, 0, 0}, "8"},
        {"stepping up from 3", ScreenEdges{3, 0, 0, 0}, [](ShownPage& p) { p.step(p.edge(0), true); },
         ScreenEdges{7, 0, 0, 0}, "7"},
        {"stepping down from 3 stops at 0", ScreenEdges{3, 0, 0, 4}, [](ShownPage& p) { p.step(p.edge(0), false); },
         ScreenEdges{0, 0, 0, 4}, "0"},
        {"stepping up from 398 stops at 400", ScreenEdges{398, 0, 0, 0}, [](ShownPage& p) { p.step(p.edge(0), true); },
         ScreenEdges{400, 0, 0, 0}, "400"},
        {"the last non-zero edge to 0 removes the insets", ScreenEdges{0, 0, 0, 12},
         [](ShownPage& p) { p.type(p.edge(3), "0"); }, std::nullopt, "0"},
        {"stepping the last edge down to 0 removes them too", ScreenEdges{0, 4, 0, 0},
         [](ShownPage& p) { p.step(p.edge(1), false); }, std::nullopt, "0"},
        {"one edge of 4 stores all four", std::nullopt, [](ShownPage& p) { p.type(p.edge(1), "4"); },
         ScreenEdges{0, 4, 0, 0}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update([&](LatSettings& s) { s.screenEdgeInsets = c.before; });
        // A fresh page per case, so the fields start from the store value that case set.
        ShownPage p;
        c.act(p);
        EXPECT_EQ(store().settings().screenEdgeInsets, c.after);
        // The file holds a screenEdgeInsets key exactly when the store keeps insets, so four zeros
        // leave the key out of the file.
        EXPECT_EQ(fileObject().contains("screenEdgeInsets"), c.after.has_value());
        EXPECT_EQ(p.edge(0)->field()->text(), c.topField);
        // The stepper and the field must agree, so the field's text is read back as the stepper's
        // number.
        EXPECT_EQ(p.edge(0)->stepper()->value(), c.topField.toInt());
    }
}

TEST(SettingsLayout, EdgeControlsAtTheirEndsWriteNothing)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        std::optional<ScreenEdges> stored;
        std::function<void(ShownPage&)> act;
    };
    // Each act ends where the stored value does not change. 900 clamps to the 400 already stored.
    // A stored -5 shows as 0, and tabbing out must not commit that 0. "1e" does not parse, so
    // nothing changes.
    const Case cases[] = {
        {"stepper down at 0", std::nullopt, [](ShownPage& p) { p.step(p.edge(0), false); }},
        {"stepper up at 400", ScreenEdges{400, 0, 0, 0}, [](ShownPage& p) { p.step(p.edge(0), true); }},
        {"typing the value shown", ScreenEdges{12, 0, 0, 0}, [](ShownPage& p) { p.type(p.edge(0), "12"); }},
        {"typing above the top at the top", ScreenEdges{400, 0, 0, 0}, [](ShownPage& p) { p.type(p.edge(0), "900"); }},
        {"tabbing through a field", ScreenEdges{-5, 0, 0, 0},
         [](ShownPage& p) {
             p.edge(0)->field()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(p.edge(0)->field(), Qt::Key_Tab);
         }},
        {"invalid text", ScreenEdges{-5, 0, 0, 0}, [](ShownPage& p) { p.type(p.edge(0), "1e"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update([&](LatSettings& s) { s.screenEdgeInsets = c.stored; });
        touchSettings();
        ShownPage p;
        // FileState compares the file's state before and after the act, so any write, even one of
        // identical bytes, would show up here.
        const auto before = settingstest::FileState::now();
        c.act(p);
        EXPECT_EQ(settingstest::FileState::now(), before);
        // The field must show the stored top edge passed through displayedEdge, so a stored -5
        // shows "0" and absent insets show "0".
        EXPECT_EQ(p.edge(0)->field()->text(), QString::number(LayoutPage::displayedEdge(c.stored ? c.stored->top : 0)));
    }
}

// Following the store

TEST(SettingsLayout, FollowingChangesMadeElsewhereWritesNothing)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    touchSettings();
    // The watch is set up before the page is built, so it covers everything the page does while it
    // follows the changes below.
    settingstest::StoreWatch watch;
    ShownPage p;
    LayoutPage* page = p.page;
    // Each entry names a change made through the store or by hand-editing the file, and a
    // condition the page must come to show.
    const settingstest::ChangeElsewhere elsewhere[] = {
        {"canvas", [] { store().update([](LatSettings& s) { s.layout = Mode::canvas; }); },
         [&] { return page->modePicker()->cards()[1]->isSelected() && !page->defaultWidthBlock()->isEnabled(); }},
        {"width and presets",
         [] {
             store().update([](LatSettings& s) {
                 s.defaultColumnWidth = 0.75;
                 // The stored order is unsorted on purpose; the page must still select the quarter
                 // chip and leave the half chip off.
                 s.presetColumnWidths = {1.0, 0.25};
             });
         },
         [&] {
             return p.chip(page->defaultWidthChips(), "\u00BE")->isSelected()
                    && p.chip(page->presetChips(), "\u00BC")->isSelected()
                    && !p.chip(page->presetChips(), "\u00BD")->isSelected();
         }},
        {"look",
         [] {
             store().update([](LatSettings& s) {
                 s.padding = LatSettings::PaddingPreset::none;
                 s.animation = LatSettings::AnimationSpeed::snappy;
                 s.autoCenter = true;
                 s.dimInactiveWindows = true;
             });
         },
         [&] {
             // Index 0 of the padding picker is none and index 2 of the animation picker is
             // snappy, so the segments go in the same order as the file values.
             return page->paddingPicker()->currentIndex() == 0 && page->animationPicker()->currentIndex() == 2
                    && page->centerRow()->toggle()->isChecked() && page->dimRow()->toggle()->isChecked();
         }},
        {"ring",
         [] {
             store().update([](LatSettings& s) {
                 s.highlight = Style::glow;
                 s.highlightColorChoice = Color::pink;
                 s.highlightWidthPoints = 6;
             });
         },
         [&] {
             return page->stylePicker()->currentIndex() == 2 && page->focusRingDetailsWanted()
                    && p.swatch(Color::pink)->isSelected() && !p.swatch(Color::accent)->isSelected()
                    && page->widthSlider()->value() == 6;
         }},
        {"edges", [] { store().update([](LatSettings& s) {
                           s.screenEdgeInsets = ScreenEdges{1, 2, 3, 4};
                       }); },
         [&] { return page->edgeRows()[3]->field()->text() == "4" && page->edgeRows()[3]->stepper()->value() == 4; }},
        {"hand-edited out of range",
         [] {
             // Writes out-of-range values straight into the file. The page must show them clamped:
             // the slider at 8, top -40 as 0, bottom 100000 as 400. A width of 7.5 matches no
             // chip.
             handEdit({{"highlightWidthPoints", 1e308},
                       {"screenEdgeInsets", edgesJson(-40, 100000, 0, 0)},
                       {"defaultColumnWidth", 7.5}});
         },
         [&] {
             bool noChip = true;
             for (SettingsChip* chip : page->defaultWidthChips())
                 noChip = noChip && !chip->isSelected();
             return page->widthSlider()->value() == 8 && page->widthLabel()->text() == "8 pt"
                    && page->edgeRows()[0]->field()->text() == "0" && page->edgeRows()[1]->field()->text() == "400"
                    && noChip;
         }},
    };
    settingstest::expectFollowsWithoutWriting(watch, elsewhere);
}

// Keyboard and screen reader

TEST(SettingsLayout, KeyboardReachesAndWorksEveryControl)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // Starts from defaults with an outline ring, so the colour and width rows are shown and can
    // take focus in the tab walk.
    store().update([](LatSettings& s) {
        s = LatSettings();
        s.highlight = Style::border;
    });
    ShownPage p;
    LayoutPage* page = p.page;
    // The expected tab order: mode cards, both chip strips, the switches and pickers in page
    // order, then swatches, slider, and each edge's field followed by its stepper.
    QList<QWidget*> order;
    order << page->modePicker()->cards()[0] << page->modePicker()->cards()[1];
    for (SettingsChip* chip : page->defaultWidthChips())
        order << chip;
    for (SettingsChip* chip : page->presetChips())
        order << chip;
    order << page->centerRow()->toggle() << page->paddingPicker() << page->animationPicker() << page->dimRow()->toggle()
          << page->stylePicker();
    for (HighlightSwatch* swatch : page->colorPicker()->swatches())
        order << swatch;
    order << page->widthSlider();
    for (EdgeRow* row : page->edgeRows())
        order << row->field() << row->stepper();
    // The fatal check stops the test here if the tab walk fails, since the key checks below rely
    // on that focus order.
    ASSERT_NO_FATAL_FAILURE(settingstest::expectTabWalk(p.window, order));

    struct Key
    {
        const char* name;
        QWidget* target;
        Qt::Key key;
        std::function<bool()> done;
    };
    // Space and Return activate cards, chips and swatches. Up on the bottom stepper moves it from
    // 0 to 4, one step of 4. Right on the slider moves the width from its default of 3 to 4. The
    // columns case checks the stored layout field, not just the mode read from it, to prove the
    // choice is stored explicitly.
    const Key keys[] = {
        {"space on the canvas card", page->modePicker()->cards()[1], Qt::Key_Space,
         [] { return store().settings().layoutMode() == Mode::canvas; }},
        {"return on the columns card", page->modePicker()->cards()[0], Qt::Key_Return,
         [] { return store().settings().layout == Mode::columns; }},
        {"space on a chip", p.chip(page->defaultWidthChips(), "Full"), Qt::Key_Space,
         [] { return store().settings().defaultColumnWidth == 1.0; }},
        {"return on a swatch", p.swatch(Color::graphite), Qt::Key_Return,
         [] { return store().settings().highlightColorChoice == Color::graphite; }},
        {"space on a swatch", p.swatch(Color::orange), Qt::Key_Space,
         [] { return store().settings().highlightColorChoice == Color::orange; }},
        {"up on a stepper", page->edgeRows()[1]->stepper(), Qt::Key_Up,
         [] { return store().settings().screenEdges().bottom == 4; }},
        {"right on the slider", page->widthSlider(), Qt::Key_Right,
         [] { return store().settings().highlightWidth() == 4; }},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        // Focus is set first so the key event goes to the target the same way it would after
        // tabbing there.
        k.target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(k.target, k.key);
        EXPECT_TRUE(k.done());
    }
}

TEST(SettingsLayout, ScreenReaderSeesRolesNamesAndStates)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // Canvas with a purple outline and a top edge of 12, so there are checked cards and swatches
    // and a stepper value to read.
    store().update([](LatSettings& s) {
        s = LatSettings();
        s.layout = Mode::canvas;
        s.highlight = Style::border;
        s.highlightColorChoice = Color::purple;
        s.screenEdgeInsets = ScreenEdges{12, 0, 0, 0};
    });
    ShownPage p;
    LayoutPage* page = p.page;

    QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(page->modePicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->role(), QAccessible::Grouping);
    EXPECT_EQ(picker->text(QAccessible::Name), "Layout");
    ASSERT_EQ(picker->childCount(), 2);
    const QString cardNames[] = {
        "Columns. Windows line up side by side in a row and share the screen neatly.",
        "Canvas. One long desk. Windows keep their own size; you slide the whole desk.",
    };
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* card = picker->child(i);
        EXPECT_EQ(card->role(), QAccessible::RadioButton);
        EXPECT_EQ(card->text(QAccessible::Name), cardNames[i]);
        // Canvas was stored, so only the second card, index 1, reports checked; both cards must be
        // focusable.
        EXPECT_EQ(card->state().checked, i == 1);
        EXPECT_TRUE(card->state().focusable);
    }
    // The press action through the accessibility interface must store columns just as a click
    // does.
    picker->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(store().settings().layoutMode(), Mode::columns);
    EXPECT_TRUE(picker->child(0)->state().checked);

    // The chips' parent widget is the strip that screen readers see as a group; each strip has
    // seven chips.
    for (QWidget* strip :
         {page->defaultWidthChips().front()->parentWidget(), page->presetChips().front()->parentWidget()}) {
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(strip);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->childCount(), 7);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->defaultWidthChips().front()->parentWidget())
                  ->text(QAccessible::Name),
              "New window width");

    QAccessibleInterface* colors = QAccessible::queryAccessibleInterface(page->colorPicker());
    EXPECT_EQ(colors->role(), QAccessible::Grouping);
    EXPECT_EQ(colors->text(QAccessible::Name), "Color");
    ASSERT_EQ(colors->childCount(), 7);
    const QStringList names{"Accent color", "Blue", "Purple", "Pink", "Orange", "Green", "Graphite"};
    for (int i = 0; i < 7; ++i) {
        QAccessibleInterface* swatch = colors->child(i);
        EXPECT_EQ(swatch->role(), QAccessible::RadioButton);
        EXPECT_EQ(swatch->text(QAccessible::Name), names[i]);
        // Purple is index 2 in the swatch order, matching the stored colour choice.
        EXPECT_EQ(swatch->state().checked, i == 2);
        EXPECT_EQ(page->colorPicker()->swatches()[i]->toolTip(), names[i]);
        // The tip is the name: not read a second time as the description.
        EXPECT_EQ(swatch->text(QAccessible::Description), "");
    }

    struct Named
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const Named named[] = {
        {page->paddingPicker(), QAccessible::Grouping, "Space between windows"},
        {page->animationPicker(), QAccessible::Grouping, "Animation"},
        {page->stylePicker(), QAccessible::Grouping, "Style"},
        {page->centerRow()->toggle(), QAccessible::CheckBox, "Center the focused window"},
        {page->dimRow()->toggle(), QAccessible::CheckBox, "Dim inactive windows"},
        {page->widthSlider(), QAccessible::Slider, "Width"},
        {page->edgeRows()[0]->field(), QAccessible::EditableText, "Top"},
        {page->edgeRows()[0]->stepper(), QAccessible::SpinBox, "Top"},
        {page->edgeRows()[3]->stepper(), QAccessible::SpinBox, "Right"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(n.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), n.role);
        EXPECT_EQ(iface->text(QAccessible::Name), n.name);
    }
    // The stepper reports the stored 12 as its value. The increase action adds one step of 4,
    // giving 16. Setting 1000 clamps to 400, and that reaches both the store and the field.
    QAccessibleInterface* stepper = QAccessible::queryAccessibleInterface(page->edgeRows()[0]->stepper());
    EXPECT_EQ(stepper->valueInterface()->currentValue().toInt(), 12);
    EXPECT_EQ(stepper->text(QAccessible::Value), "12");
    stepper->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(store().settings().screenEdges().top, 16);
    EXPECT_EQ(stepper->valueInterface()->currentValue().toInt(), 16);
    stepper->valueInterface()->setCurrentValue(1000);
    EXPECT_EQ(store().settings().screenEdges().top, 400);
    EXPECT_EQ(page->edgeRows()[0]->field()->text(), "400");
    // The slider reports 3, the width shown when none is stored.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->widthSlider())->valueInterface()->currentValue().toInt(), 3);
}

// Tab through the colours as a screen reader hears it: each swatch once, by its colour.
TEST(SettingsLayout, SwatchesAreReadOnceByTheirColour)
{
    // An outline ring makes the colour row visible, so its swatches can take focus.
    store().update([](LatSettings& s) { s.highlight = Style::border; });
    ShownPage p;
    const QList<HighlightSwatch*>& swatches = p.page->colorPicker()->swatches();
    swatches.front()->setFocus(Qt::TabFocusReason);
    // The recorder is created after the first swatch already has focus, so the accent swatch is
    // not among the reads. Tabbing size minus one times then visits the other six swatches.
    LatAccessibleEvents events;
    for (qsizetype i = 1; i < swatches.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), swatches.back());
    EXPECT_EQ(events.focusReads(), (QStringList{"Blue", "Purple", "Pink", "Orange", "Green", "Graphite"}));
}

// Drawing

TEST(SettingsLayout, CardsAndSwatchesDrawTheirState)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    // The LatTheme colours below are resolved with the same false flag that this appearance is set
    // up with.
    kit::Appearance appearance(false);
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0x22, 0x88, 0x44));
    // A known highlight colour lets the accent swatch's dot and the selected card's border be
    // checked against exact values.
    QGuiApplication::setPalette(palette);
    store().update([](LatSettings& s) {
        s.layout = Mode::canvas;
        s.highlight = Style::border;
        s.highlightColorChoice = Color::accent;
    });
    ShownPage p;
    LayoutModeCard* columns = p.page->modePicker()->cards()[0];
    LayoutModeCard* canvas = p.page->modePicker()->cards()[1];
    // The selected card shows a filled check-circle symbol, and the other card a plain circle.
    EXPECT_EQ(canvas->indicatorView()->name(), "checkmark.circle.fill");
    EXPECT_EQ(columns->indicatorView()->name(), "circle");

    // Renders the card and samples the pixel at x, halfway down its height, so 0.5 lands inside
    // the border and 3 lands just inside it.
    auto midLeftEdge = [](LayoutModeCard* card, qreal x) {
        QImage image = kit::render(*card);
        return kit::at(image, x, card->height() / 2.0);
    };
    // Selected: a 1.5-wide accent border; the other a 1-wide line border, nothing inside.
    EXPECT_TRUE(kit::sameColor(midLeftEdge(canvas, 0.5), LatTheme::accent.resolve(false), 12));
    EXPECT_TRUE(kit::sameColor(midLeftEdge(columns, 3), QColor(0, 0, 0, 0)));
    // Hovering the other card fills it; hovering the selected one does not.
    QTest::mouseMove(columns, columns->rect().center());
    // The hover state is waited for before rendering, because the fill depends on it and the mouse
    // move alone does not set it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return columns->isHovering(); }));
    EXPECT_TRUE(kit::sameColor(midLeftEdge(columns, 3), LatTheme::fillStrong.resolve(false)));
    QTest::mouseMove(canvas, canvas->rect().center());
    // Moving onto the canvas card must also clear the hover on columns. The selected canvas card
    // stays unfilled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->isHovering() && !columns->isHovering(); }));
    EXPECT_TRUE(kit::sameColor(midLeftEdge(canvas, 3), QColor(0, 0, 0, 0)));

    // The accent swatch shows the desktop's highlight, and follows it.
    HighlightSwatch* accent = p.swatch(Color::accent);
    // Samples the swatch 5 to the left of its centre, a point the cases treat as lying inside the
    // colour dot.
    auto dotColour = [&](HighlightSwatch* s) {
        QImage image = kit::render(*s);
        return kit::at(image, HighlightSwatch::side / 2.0 - 5, HighlightSwatch::side / 2.0);
    };
    EXPECT_TRUE(kit::sameColor(dotColour(accent), QColor(0x22, 0x88, 0x44)));
    // Changing only the palette must change the accent swatch's dot, which proves the swatch reads
    // the palette when it draws.
    palette.setColor(QPalette::Highlight, QColor(0xAA, 0x33, 0x99));
    QGuiApplication::setPalette(palette);
    EXPECT_TRUE(kit::sameColor(dotColour(accent), QColor(0xAA, 0x33, 0x99)));
    EXPECT_TRUE(kit::sameColor(dotColour(p.swatch(Color::green)), QColor(0x30, 0xD1, 0x58)));
    // The selected swatch carries an ink ring in its margin; the others none.
    auto ringPixel = [&](HighlightSwatch* s) {
        QImage image = kit::render(*s);
        // Samples at the horizontal centre, half a pixel below focusRingRoom from the top edge,
        // the margin where the selection ring is drawn.
        return kit::at(image, HighlightSwatch::side / 2.0, HighlightSwatch::focusRingRoom + 0.5);
    };
    EXPECT_TRUE(kit::sameColor(ringPixel(accent), LatTheme::ink.resolve(false), 40));
    EXPECT_EQ(ringPixel(p.swatch(Color::green)).alpha(), 0);
    // Resets to a default palette so later tests do not see the colours set here.
    QGuiApplication::setPalette(QPalette());
}

TEST(SettingsLayout, PagePictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    kit::Appearance appearance(false);
    // Two page states to draw: columns with an outline ring and a right edge of 24, and canvas
    // with everything else at its defaults.
    const settingstest::PictureState states[] = {
        {"columns",
         [](LatSettings& s) {
             s = LatSettings();
             s.highlight = Style::border;
             s.screenEdgeInsets = ScreenEdges{0, 0, 0, 24};
         }},
        {"canvas",
         [](LatSettings& s) {
             s = LatSettings();
             s.layout = Mode::canvas;
         }},
    };
    // 680 × 460 window: the page area beside the sidebar is about 475 wide.
    const settingstest::PictureSize sizes[] = {{"wide", {640, 1700}}, {"narrow", {475, 1850}}};
    settingstest::forEachPicture(
        appearance, QStringLiteral("settings-layout"), states, sizes, [&](QSize size, const QString& file) {
            ShownPage p(size);
            QTest::mouseMove(&p.window, QPoint(1, 1)); // nothing under the pointer
            QWidget* column = p.page->column();
            ASSERT_NO_FATAL_FAILURE(settingstest::expectColumnFits(column));
            // Pickers keep their size, beside their row's texts or below them.
            for (LatSegmentedPicker* picker :
                 {p.page->paddingPicker(), p.page->animationPicker(), p.page->stylePicker()}) {
                // No picker may be squeezed below its size hint, and no picker may pass the right
                // edge of the style row.
                EXPECT_GE(picker->width(), picker->sizeHint().width()) << qPrintable(picker->accessibleName());
                EXPECT_LE(geometryIn(picker, column).right(), geometryIn(p.page->styleRow(), column).right());
            }
            // Chips stay inside their card, on as many lines as they need.
            for (const QList<SettingsChip*>* chips : {&p.page->defaultWidthChips(), &p.page->presetChips()}) {
                QWidget* strip = chips->front()->parentWidget();
                for (SettingsChip* chip : *chips) {
                    EXPECT_LE(chip->geometry().right(), strip->width() - 1) << qPrintable(chip->label());
                    EXPECT_LE(chip->geometry().bottom(), strip->height() - 1) << qPrintable(chip->label());
                }
            }
            // Each mode card must get at least the height its text needs at its width, so no
            // description is cut off.
            for (LayoutModeCard* card : p.page->modePicker()->cards())
                EXPECT_GE(card->height(), card->heightForWidth(card->width()));
            kit::saveArtifact(kit::render(p.window, 2), file);
        });
}
