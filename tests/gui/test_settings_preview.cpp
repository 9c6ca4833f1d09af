/*
 * Tests the Layout page's row preview in two layers. First come the pure functions that place
 * columns, choose the screen offset, bounce the focus, cross-fade pictures, label settings, and
 * size windows, the screen and the minimap, each checked against worked cases. Then the widget is
 * shown in a real window to check its stepping timer, reduce motion, following the shared settings
 * store, accessibility, colours and saved pictures. The widget tests share the `LatSettingsStore`
 * singleton and its settings file. Each test that cares about reduce motion swaps in a
 * `FakeReduceMotion` for its own scope.
 */
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatStatusDot.h"
#include "Kit/LatSurface.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/LayoutPreview.h"
#include "SettingsWindow/StripMinimap.h"
#include "SettingsWindow/StripPreview.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using Padding = LatSettings::PaddingPreset;
using Speed = LatSettings::AnimationSpeed;
using Column = StripPreview::Column;

LatSettingsStore& store() { return LatSettingsStore::shared(); }

// Returns the settings file as it is on disk, or empty bytes if it cannot be opened; pending
// background writes are flushed first so the bytes are final.
QByteArray fileBytes()
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(LatPaths::settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A hand-edited settings.json: the current settings with `edits` laid over them, read back
// into the store.
void handEdit(const QJsonObject& edits)
{
    // Starts from the store's own encoding so that keys not named in `edits` keep their current
    // values.
    QJsonObject object = QJsonDocument::fromJson(*store().settings().encode()).object();
    for (auto it = edits.begin(); it != edits.end(); ++it)
        object.insert(it.key(), it.value());
    // Flushing before writing keeps a queued background write from landing afterwards and
    // replacing the hand edit.
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile f(LatPaths::settingsFile());
    // On failure the ASSERT returns from this helper early, and the store is never reloaded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(object).toJson());
    f.close();
    store().reload();
}

// The panel as the Layout page places it: full width of a page area, in a window.
struct ShownPreview
{
    // 555 is the default page width that the screen-size cases also use.
    explicit ShownPreview(int width = 555)
    {
        latWindowBackground(&window);
        auto* layout = new QVBoxLayout(&window);
        // No margins and a trailing stretch, so the panel takes the full width at its own height.
        layout->setContentsMargins(0, 0, 0, 0);
        panel = latLayoutPreview();
        preview = qobject_cast<StripPreview*>(panel);
        layout->addWidget(panel);
        layout->addStretch();
        window.resize(width, 260);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QWidget* panel;
    StripPreview* preview;
};

// Counts the timer events that reach the preview or anything inside it.
class WakeUpCounter : public QObject
{
public:
    // The filter is installed on the application, so it sees timer events for every object, not
    // just the preview.
    explicit WakeUpCounter(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~WakeUpCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            // Walks up the parent chain, so a timer owned by any child widget of the root counts
            // once.
            for (QObject* o = watched; o; o = o->parent())
                if (o == m_root) {
                    ++count;
                    break;
                }
        }
        // Only observes: every event still reaches its target.
        return false;
    }

private:
    // A QPointer turns null if the root is destroyed, after which nothing matches.
    QPointer<QWidget> m_root;
};

// Waits for `n` ticks of an independent timer of `intervalMs`: a measured stretch of time in
// which something must not happen.
void letTicksPass(int n, int intervalMs)
{
    // A separate timer measures the wait, so the stretch does not depend on the preview's own
    // timers.
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] { ++ticks; });
    reference.start(intervalMs);
    // The 10 second cap only guards against a stuck event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= n; }, 10000));
}

void savePicture(QWidget& widget, const QString& name) { kit::saveArtifact(kit::render(widget, 2), name); }

} // namespace

// The row is always six columns with ratios 0.5, w, 0.33, w, 0.66, 0.5, each starting where the
// previous one ends. For w = 0.5 the x values are 0, 0.5, 1.0, 1.33, 1.83 and 2.49.
TEST(SettingsPreview, ColumnsSitEdgeToEdgeWithTheNewWindowWidthSecondAndFourth)
{
    struct Case
    {
        double w;
        QList<Column> expected;
    };
    const Case cases[] = {
        {0.5, {{0, 0.5}, {0.5, 0.5}, {1.0, 0.33}, {1.33, 0.5}, {1.83, 0.66}, {2.49, 0.5}}},
        {1.0, {{0, 0.5}, {0.5, 1.0}, {1.5, 0.33}, {1.83, 1.0}, {2.83, 0.66}, {3.49, 0.5}}},
        {0.25, {{0, 0.5}, {0.5, 0.25}, {0.75, 0.33}, {1.08, 0.25}, {1.33, 0.66}, {1.99, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const QList<Column> got = StripPreview::layout(c.w);
        ASSERT_EQ(got.size(), 6);
        for (int i = 0; i < 6; ++i) {
            // x is a running sum and so gathers rounding; widths are passed through and must match
            // exactly.
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-12) << i;
            EXPECT_DOUBLE_EQ(got[i].width, c.expected[i].width) << i;
        }
    }
}

// The screen is one unit wide. Scrolling moves it only as far as needed to show the focused
// column. For example, column 2 at 0.5 spans 1.0 to 1.33, so the offset becomes 0.33. Centring
// places the column's middle at 0.5: 1.165 − 0.5 gives 0.665, and the first column gives 0.25 −
// 0.5 = −0.25.
TEST(SettingsPreview, ScreenOffsetCentresOrScrollsJustEnough)
{
    struct Case
    {
        const char* name;
        double w;
        int focused;
        bool centre;
        double viewportX;
        double expected;
    };
    const Case cases[] = {
        {"second column already on screen", 0.5, 1, false, 0, 0},
        {"third column pulls the screen right just enough", 0.5, 2, false, 0, 0.33},
        {"a column left of the screen pulls it to its edge", 0.5, 1, false, 0.8, 0.5},
        {"first column from the right", 0.5, 0, false, 0.7, 0},
        {"a screen left of the row comes back to 0", 0.5, 0, false, -0.25, 0},
        {"last column", 0.5, 5, false, 0, 1.99},
        {"centred first column starts a quarter left", 0.5, 0, true, 0, -0.25},
        {"centred third column", 0.5, 2, true, 0, 0.665},
        {"centring ignores where the screen was", 0.5, 2, true, 3, 0.665},
        {"full column 1, scrolling", 1.0, 1, false, 0, 0.5},
        {"full column 1, centred", 1.0, 1, true, 0, 0.5},
        {"full column 3 from the right, scrolling", 1.0, 3, false, 2.5, 1.83},
        {"full column 3 from the left, scrolling", 1.0, 3, false, 0, 1.83},
        {"full column 3, centred", 1.0, 3, true, 0, 1.83},
        {"a focus past the end takes the last column", 0.5, 9, false, 0, 1.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(StripPreview::viewportOffset(StripPreview::layout(c.w), c.focused, c.centre, c.viewportX),
                    c.expected, 1e-9);
    }
    // With no columns the offset is 0 whatever the focus or previous screen.
    EXPECT_EQ(StripPreview::viewportOffset({}, 3, true, 2), 0);
}

// Starting on column 1 and moving forward, the focus runs to 5, turns, runs to 0, and turns again.
TEST(SettingsPreview, FocusBouncesBetweenTheEndsAndRemembersTheScreenAsShown)
{
    for (bool centre : {false, true}) {
        SCOPED_TRACE(centre);
        const QList<Column> columns = StripPreview::layout(0.5);
        StripPreview::StepState state;
        EXPECT_EQ(state, (StripPreview::StepState{1, 1, 0}));
        const int expected[] = {2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3};
        for (int want : expected) {
            const StripPreview::StepState next = StripPreview::advanced(state, columns, centre);
            EXPECT_EQ(next.focused, want);
            EXPECT_EQ(next.step, want > state.focused ? 1 : -1);
            // The new state's viewportX is the screen for the focus being left, computed from the
            // previous viewportX, so scrolling continues from where the screen was shown.
            EXPECT_DOUBLE_EQ(next.viewportX,
                             StripPreview::viewportOffset(columns, state.focused, centre, state.viewportX));
            state = next;
        }
    }
}

// While the focus moves, a window is the mix of its pictures at rest: opaque stays opaque
// (the panel never shows through a window midway) and every channel goes in a straight line.
TEST(SettingsPreview, CrossFadeMixesPremultipliedPixelsLinearly)
{
    struct Case
    {
        const char* name;
        QRgb from, to;
        qreal amount;
        QRgb expected;
    };
    const Case cases[] = {
        {"opaque to opaque, midway", 0xff202020, 0xff606060, 0.5, 0xff404040},
        {"the start is the first picture", 0xff102030, 0xffa0b0c0, 0, 0xff102030},
        {"the end is the second", 0xff102030, 0xffa0b0c0, 1, 0xffa0b0c0},
        {"a shadow deepens", 0x40000000, 0x80000000, 0.25, 0x50000000},
        {"from nothing, half", 0x00000000, 0xffff8040, 0.5, 0x7f7f4020},
    };
    for (const Case& c : cases) {
        // Two pixels wide, so every pixel of a row is checked, not just the first.
        QImage from(2, 1, QImage::Format_ARGB32_Premultiplied), to(2, 1, QImage::Format_ARGB32_Premultiplied);
        from.fill(c.from);
        to.fill(c.to);
        const QImage mixed = StripPreview::crossFade(from, to, c.amount);
        ASSERT_EQ(mixed.size(), from.size()) << c.name;
        EXPECT_EQ(mixed.format(), QImage::Format_ARGB32_Premultiplied) << c.name;
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(reinterpret_cast<const QRgb*>(mixed.constScanLine(0))[x], c.expected)
                << c.name << ": " << std::hex << reinterpret_cast<const QRgb*>(mixed.constScanLine(0))[x];
    }
}

// Known widths get a fraction glyph, 1.0 reads "Full", and any other width becomes a percentage:
// 0.9 gives "90%".
TEST(SettingsPreview, SummaryNamesWidthGapsAndSpeed)
{
    struct Case
    {
        double w;
        Padding padding;
        Speed speed;
        QString expected;
    };
    const Case cases[] = {
        {0.5, Padding::comfy, Speed::smooth, QStringLiteral("New ½ · comfy · smooth")},
        {1.0, Padding::none, Speed::off, QStringLiteral("New Full · none · off")},
        {0.25, Padding::spacious, Speed::snappy, QStringLiteral("New ¼ · spacious · snappy")},
        {0.33, Padding::comfy, Speed::off, QStringLiteral("New ⅓ · comfy · off")},
        {0.66, Padding::none, Speed::smooth, QStringLiteral("New ⅔ · none · smooth")},
        {0.75, Padding::none, Speed::smooth, QStringLiteral("New ¾ · none · smooth")},
        {0.9, Padding::spacious, Speed::smooth, QStringLiteral("New 90% · spacious · smooth")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripPreview::summary(c.w, c.padding, c.speed), c.expected);
    // The separator is space, middle dot, space.
    EXPECT_TRUE(StripPreview::summary(0.5, Padding::comfy, Speed::smooth).contains(QStringLiteral(" \u00B7 ")));
}

// Stored widths are shown within range. NaN falls back to the default 0.5, huge or infinite values
// become 1.0, and −3 is raised to 0.1. The stored value itself is left as is.
TEST(SettingsPreview, HandEditedWidthsAreShownWithinRange)
{
    struct Case
    {
        double stored;
        double shown;
        QString label;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0.5, QStringLiteral("½")},
        {1e308, 1.0, QStringLiteral("Full")},
        {std::numeric_limits<double>::infinity(), 1.0, QStringLiteral("Full")},
        {-3, 0.1, QStringLiteral("¼")},
        {0.75, 0.75, QStringLiteral("¾")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LatSettings s;
        s.defaultColumnWidth = c.stored;
        const StripPreview::Settings v = StripPreview::Settings::from(s);
        // Exact equality: the clamped value must be the bound itself, not something near it.
        EXPECT_EQ(v.defaultWidth, c.shown);
        EXPECT_EQ(StripPreview::summary(v.defaultWidth, v.padding, v.animation),
                  QStringLiteral("New ") + c.label + QStringLiteral(" · comfy · smooth"));
    }
}

// Gaps per padding are 1.5, 6 and 11. Each window is inset half the gap on each side, so
// neighbours sit a full gap apart, and the first window starts g/2 from the screen's edge. The top
// and bottom are inset by the full gap.
TEST(SettingsPreview, WindowsKeepTheGapBetweenAndAroundAndNeverShrinkBelowFour)
{
    struct Case
    {
        Padding padding;
        qreal gap;
    };
    const Case cases[] = {{Padding::none, 1.5}, {Padding::comfy, 6}, {Padding::spacious, 11}};
    const QSizeF screen(300, 150);
    const QList<Column> columns = StripPreview::layout(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const qreal g = StripPreview::gap(c.padding);
        EXPECT_EQ(g, c.gap);
        for (int i = 0; i + 1 < columns.size(); ++i) {
            const QRectF a = StripPreview::windowRect(columns[i], screen, g);
            const QRectF b = StripPreview::windowRect(columns[i + 1], screen, g);
            EXPECT_NEAR(b.left() - a.right(), g, 1e-9) << i;
            EXPECT_NEAR(a.top(), g, 1e-9);
            EXPECT_NEAR(screen.height() - a.bottom(), g, 1e-9);
        }
        EXPECT_NEAR(StripPreview::windowRect(columns[0], screen, g).left(), g / 2, 1e-9);
    }

    // A very low screen and a sliver of a column: 4 by 4 at least.
    const QRectF tiny = StripPreview::windowRect({0, 0.001}, QSizeF(300, 6), 11);
    // A height of 6 minus two gaps of 11 would be negative, and a width of 0.001 columns is near
    // zero; both are held at 4.
    EXPECT_EQ(tiny.size(), QSizeF(4, 4));
}

// The screen keeps a width-to-height ratio of 0.6 and is at most 340 wide. Its height is also
// limited by what the strip leaves. For a strip 191 high, 310.8·0.6 = 186.48 does not fit, so 157
// is used. A strip 20 high would go negative and yields 0.
TEST(SettingsPreview, ScreenSizeFollowsTheStripAndNeverGoesNegative)
{
    struct Case
    {
        QSizeF strip;
        QSizeF screen;
    };
    const Case cases[] = {
        {{555, 191}, {310.8, 157}}, // default page width: height limited by the strip
        {{475, 400}, {266, 159.6}}, // narrow page, room to spare
        {{900, 400}, {340, 204}},   // wide: at most 340
        {{555, 20}, {310.8, 0}},    // a very low panel
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QSizeF got = StripPreview::screenSize(c.strip);
        EXPECT_NEAR(got.width(), c.screen.width(), 1e-9) << c.strip.width() << "x" << c.strip.height();
        EXPECT_NEAR(got.height(), c.screen.height(), 1e-9) << c.strip.width() << "x" << c.strip.height();
    }
}

TEST(SettingsPreview, MinimapMarkerStaysInsideTheBar)
{
    const QList<double> ratios{0.5, 0.5, 0.33, 0.5, 0.66, 0.5}; // total 2.99
    struct Case
    {
        const char* name;
        double offset;
        qreal markerX;
    };
    // The marker moves within the bar between the two insets. One screen unit is inner/2.99 of it,
    // because the row totals 2.99.
    const qreal inner = StripMinimap::width - 2 * StripMinimap::inset;
    const qreal vw = inner / 2.99;
    // Offsets are clamped: −0.25 pins the marker to the left inset, and 5 pins it so its right
    // edge meets the right inset.
    const Case cases[] = {
        {"centred first column: left end", -0.25, StripMinimap::inset},
        {"at the start", 0, StripMinimap::inset},
        {"in the middle", 1.0, StripMinimap::inset + 1.0 / 2.99 * inner},
        {"past the end: right end", 5, StripMinimap::inset + inner - vw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StripMinimap::Geometry g = StripMinimap{ratios, 0, c.offset}.geometry();
        EXPECT_NEAR(g.marker.x(), c.markerX, 1e-9);
        EXPECT_NEAR(g.marker.width(), vw, 1e-9);
        EXPECT_EQ(g.marker.top(), 1);
        EXPECT_EQ(g.marker.height(), 10);
    }

    // Bars share the space between the insets, spacing 2, none narrower than 2.
    const StripMinimap::Geometry g = StripMinimap{ratios, 0, 0}.geometry();
    ASSERT_EQ(g.bars.size(), 6);
    EXPECT_EQ(g.bars.first().left(), StripMinimap::inset);
    EXPECT_NEAR(g.bars.last().right(), StripMinimap::width - StripMinimap::inset, 1e-9);
    EXPECT_NEAR(g.bars[1].left() - g.bars[0].right(), 2, 1e-9);
    // A ratio of 0.0001 beside 10 would round to almost nothing, so the minimum of 2 applies.
    const StripMinimap::Geometry thin = StripMinimap{{10, 0.0001}, 0, 0}.geometry();
    EXPECT_EQ(thin.bars[1].width(), 2);
    // One screen wider than the whole row: the marker is the whole bar.
    const StripMinimap::Geometry wide = StripMinimap{{0.2, 0.2}, 0, 0}.geometry();
    EXPECT_NEAR(wide.marker.width(), inner, 1e-9);
    EXPECT_TRUE((StripMinimap{{}, 0, 0}.geometry().bars.isEmpty()));
}

TEST(SettingsPreview, TheViewStepsOnlyWhileAnimatingAndWithoutReduceMotion)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    struct Case
    {
        const char* name;
        bool animates;
        bool reduce;
        int focusedAfter;
    };
    const Case cases[] = {
        {"stepping", true, false, 2},
        {"not animating", false, false, 1},
        {"reduce motion", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reduceMotion->setOn(c.reduce);
        StripPreview::Settings settings;
        settings.animates = c.animates;
        // Constructed but never shown.
        StripPreview preview(settings);
        // advance() changes the focus only when the settings animate and reduce motion is off;
        // otherwise the focus stays on column 1.
        preview.advance();
        EXPECT_EQ(preview.focused(), c.focusedAfter);
        EXPECT_FALSE(preview.isAnimating()); // never shown: nothing moves
    }
}

TEST(SettingsPreview, NewSettingsKeepTheFocusAndTheScreen)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    StripPreview preview;
    // Four steps from column 1 reach the far end, so the next step must turn back.
    for (int i = 0; i < 4; ++i)
        preview.advance(); // 2, 3, 4, 5
    const StripPreview::StepState before = preview.state();
    ASSERT_EQ(before.focused, 5);

    StripPreview::Settings next;
    next.defaultWidth = 1.0;
    next.padding = Padding::spacious;
    next.autoCenter = true;
    next.animation = Speed::snappy;
    next.dimInactive = true;
    preview.setSettings(next);
    // Changing settings keeps focus, direction and screen; only the layout they are drawn with
    // changes.
    EXPECT_EQ(preview.state(), before);
    EXPECT_EQ(preview.settings(), next);
    preview.advance();
    EXPECT_EQ(preview.focused(), 4); // still bouncing back
    // Centred, the previous screen position does not matter, so 0 is passed. The offset follows
    // the new full-width layout.
    EXPECT_NEAR(preview.shownOffset(), StripPreview::viewportOffset(StripPreview::layout(1.0), 4, true, 0), 1e-9);
}

// Screen moves spring for smooth and snappy and jump for off. Setting changes ease even with off.
// Reduce motion stops both.
TEST(SettingsPreview, ScreenSpringsPerSpeedWhileSettingChangesStillEase)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    struct Case
    {
        Speed speed;
        bool reduce;
        bool springs;
        bool eases;
    };
    const Case cases[] = {
        {Speed::smooth, false, true, true},
        {Speed::snappy, false, true, true},
        {Speed::off, false, false, true},
        {Speed::smooth, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 reduce %2").arg(c.speed.rawValue()).arg(c.reduce).toStdString());
        reduceMotion->setOn(c.reduce);
        ShownPreview p;
        StripPreview::Settings s = p.preview->settings();
        s.animation = c.speed;
        p.preview->setSettings(s);
        ASSERT_FALSE(p.preview->isAnimating());

        // Reduce motion holds the focus; step the state the timer would, by hand, for the rest.
        if (c.reduce) {
            p.preview->advance();
            EXPECT_EQ(p.preview->focused(), 1);
        } else {
            // With the default width 0.5, column 2 spans 1.0 to 1.33, so the screen must end at
            // 0.33.
            p.preview->advance(); // 1 -> 2: the screen moves right by 0.33
            EXPECT_EQ(p.preview->isAnimating(), c.springs);
            if (c.springs) {
                // Right after the step a springing screen has not yet arrived.
                EXPECT_LT(p.preview->shownOffset(), 0.33);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !p.preview->isAnimating(); }, 5000));
            EXPECT_NEAR(p.preview->shownOffset(), 0.33, 1e-9);
        }

        s.padding = Padding::spacious;
        s.dimInactive = true;
        p.preview->setSettings(s);
        EXPECT_EQ(p.preview->isAnimating(), c.eases);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p.preview->isAnimating(); }, 5000));
    }
}

// A short interval so a few steps happen quickly; shown, the preview steps on its own.
TEST(SettingsPreview, TheTimerRunsOnlyWhileThePreviewIsShown)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    constexpr int interval = 20;
    ShownPreview p;
    StripPreview* preview = p.preview;
    preview->setStepInterval(interval);
    ASSERT_TRUE(preview->isStepping());
    int steps = 0;
    QObject::connect(preview, &StripPreview::stepped, [&] { ++steps; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps >= 3; }, 5000));

    // Hidden with the window: no step, no animation, no timer event of any of its pieces.
    p.window.hide();
    EXPECT_FALSE(preview->isStepping());
    EXPECT_FALSE(preview->isAnimating());
    EXPECT_FALSE(preview->dot()->isRingShown());
    const int stepsWhenHidden = steps;
    const StripPreview::StepState stateWhenHidden = preview->state();
    {
        // The counter is scoped, so its application-wide filter is removed before the test goes
        // on.
        WakeUpCounter wakeUps(p.panel);
        // Ten ticks of 20 ms are about 200 ms, in which no timer of the panel or its children may
        // fire.
        letTicksPass(10, interval);
        EXPECT_EQ(wakeUps.count, 0);
    }
    EXPECT_EQ(steps, stepsWhenHidden);
    EXPECT_EQ(preview->state(), stateWhenHidden);

    // Shown again it carries on from where it was.
    p.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.window));
    EXPECT_TRUE(preview->isStepping());
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps > stepsWhenHidden; }, 5000));

    // Reduce motion stops the timer and resumes it when turned off.
    reduceMotion->setOn(true);
    EXPECT_FALSE(preview->isStepping());
    EXPECT_FALSE(preview->isAnimating());
    reduceMotion->setOn(false);
    EXPECT_TRUE(preview->isStepping());

    // Not animating: no timer either.
    StripPreview::Settings still = preview->settings();
    still.animates = false;
    preview->setSettings(still);
    EXPECT_FALSE(preview->isStepping());
    // With nothing to step, the status dot does not ping either.
    EXPECT_FALSE(preview->dot()->pings());
}

TEST(SettingsPreview, FollowsTheStoreAndWritesNothing)
{
    // Reduce motion starts on, so the preview does not step while the store is being changed.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    ShownPreview p;
    EXPECT_EQ(p.preview->settings(), StripPreview::Settings::from(store().settings()));

    store().update([](LatSettings& s) {
        s.defaultColumnWidth = 0.75;
        s.padding = Padding::none;
        s.autoCenter = true;
        s.animation = Speed::snappy;
        s.dimInactiveWindows = true;
        // Layout mode is not part of the preview's settings and must not disturb them.
        s.setLayoutMode(LatSettings::LayoutMode::canvas); // not the preview's
    });
    const StripPreview::Settings shown = p.preview->settings();
    EXPECT_EQ(shown.defaultWidth, 0.75);
    EXPECT_EQ(shown.padding, Padding::none);
    EXPECT_TRUE(shown.autoCenter);
    EXPECT_EQ(shown.animation, Speed::snappy);
    EXPECT_TRUE(shown.dimInactive);
    // Focus border was not set in the update, so it keeps its default of false.
    EXPECT_FALSE(shown.focusBorder);
    EXPECT_TRUE(shown.animates);

    // A hand-edited file: shown within range, never written back.
    handEdit({{"defaultColumnWidth", 1e308}});
    EXPECT_EQ(p.preview->settings().defaultWidth, 1.0);
    const QByteArray bytes = fileBytes();
    LatSettingsStore::flushWrites(); // the files are written in the background
    // The modification time is taken after a flush so only later writes could change it.
    const QDateTime modified = QFileInfo(LatPaths::settingsFile()).lastModified();
    p.preview->advance();
    // From here the preview steps on its own, every 10 ms, to give it the chance to write.
    reduceMotion->setOn(false);
    p.preview->setStepInterval(10);
    int steps = 0;
    QObject::connect(p.preview, &StripPreview::stepped, [&] { ++steps; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps >= 3; }, 5000));
    // Neither the bytes nor the modification time may change, and the store still holds the
    // hand-edited value.
    EXPECT_EQ(fileBytes(), bytes);
    LatSettingsStore::flushWrites(); // the files are written in the background
    EXPECT_EQ(QFileInfo(LatPaths::settingsFile()).lastModified(), modified);
    EXPECT_EQ(store().settings().defaultColumnWidth, 1e308);
}

TEST(SettingsPreview, IsOnePictureToAScreenReaderAndNoTabStop)
{
    ShownPreview p;
    // The widget reads as one graphic with a name and no children, and it takes no keyboard focus.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.preview);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Preview of windows in a row"));
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(p.preview->focusPolicy(), Qt::NoFocus);
    // 232 is the panel's fixed height inside the 260-high window.
    EXPECT_EQ(p.panel->height(), 232);
}

TEST(SettingsPreview, PanelStaysDarkInLightWhileItsWindowsAreLight)
{
    // Reduce motion is on so nothing moves between the two renders.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    kit::Appearance appearance(false);
    ShownPreview p;
    const QImage image = kit::render(*p.panel);
    // Above the header text, and the focused window's body (column 1, on screen at the start).
    EXPECT_TRUE(kit::sameColor(kit::at(image, p.panel->width() / 2.0, 6), LatTheme::panel.resolve(false)));
    const QRectF screen = p.preview->screenRect();
    const QList<Column> columns = StripPreview::layout(p.preview->settings().defaultWidth);
    // Column 1 holds the focus at start, and the screen sits at 0. The gap is 6, which is comfy's,
    // the default padding.
    const QRectF focused = StripPreview::windowRect(columns[1], screen.size(), 6).translated(screen.topLeft());
    // 8 px above the window's bottom edge lands in its body rather than on its border or title.
    const QPointF body(focused.center().x(), focused.bottom() - 8);
    // In light appearance the panel stays dark while this window body is light; dark appearance
    // gives a dark body.
    EXPECT_TRUE(kit::sameColor(kit::at(image, body.x(), body.y()), QColor(251, 251, 250)));

    appearance.set(true);
    const QImage dark = kit::render(*p.panel);
    EXPECT_TRUE(kit::sameColor(kit::at(dark, p.panel->width() / 2.0, 6), LatTheme::panel.resolve(true)));
    EXPECT_TRUE(kit::sameColor(kit::at(dark, body.x(), body.y()), QColor(53, 52, 50)));
}

TEST(SettingsPreview, Pictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    struct Case
    {
        const char* name;
        int width;
        double w;
        Padding padding;
        bool centre;
        bool dim;
        int steps;
    };
    // Step counts follow the bounce from column 1. For example, 9 steps go 2, 3, 4, 5, 4, 3, 2, 1,
    // 0 and end on the first column, which is why that case is named "first".
    const Case cases[] = {
        {"default", 555, 0.5, Padding::comfy, false, false, 0},
        {"narrow", 475, 0.5, Padding::comfy, false, false, 3},
        {"full-spacious-dim-centred", 555, 1.0, Padding::spacious, true, true, 2},
        {"third-none-centred-first", 555, 0.33, Padding::none, true, false, 9},
    };
    for (bool dark : {false, true})
        for (const Case& c : cases) {
            kit::Appearance appearance(dark);
            ShownPreview p(c.width);
            StripPreview::Settings s = p.preview->settings();
            s.defaultWidth = c.w;
            s.padding = c.padding;
            s.autoCenter = c.centre;
            s.dimInactive = c.dim;
            // Animation off, so each step jumps and the wait below ends quickly.
            s.animation = Speed::off;
            p.preview->setSettings(s);
            for (int i = 0; i < c.steps; ++i)
                p.preview->advance();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !p.preview->isAnimating(); }, 5000));
            // Named by case and appearance so each picture is saved separately.
            savePicture(*p.panel, QStringLiteral("settings-preview-%1-%2.png").arg(c.name, dark ? "dark" : "light"));
            EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(p.window)) << c.name << (dark ? ", dark" : ", light");
        }

    // Mid-step: the screen between the second and third column, the focus on its way.
    kit::Appearance appearance(true);
    ShownPreview p;
    p.preview->advance();
    // Past 0.12 but still animating, so the picture catches the screen between columns 1 and 2
    // mid-move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.preview->shownOffset() > 0.12; }, 5000));
    ASSERT_TRUE(p.preview->isAnimating());
    savePicture(*p.panel, QStringLiteral("settings-preview-mid-step-dark.png"));
    EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(p.window));
}
