/*
 * Checks the row-of-windows picture in two ways: first its static functions, against tables of
 * exact sizes, scrolls, colours and counted pixels, then the widget itself shown inside a dark
 * `Panel`. The tables build their inputs with `itemsOf` and `paramsOf`, so each expected figure
 * can be traced from widths, gap and frame size alone. The widget tests go through `ShownStrip`:
 * they change the strip's inputs, then compare the target `scroll`, the drawn `shownScroll`,
 * `isAnimating` and the drawn tiles as motion starts, settles or is cut short. Each widget test
 * installs the reduce-motion fake first, so whether motion plays is set per test.
 */
#include "Kit/LatSurface.h"
#include "Onboarding/StripIllustration.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Params = StripIllustration::Params;

// Item i gets i as both its first and its last field, with widths[i] between them, so ids follow
// row order and `tile(i)` finds the window at index i until a test removes or replaces one.
QList<StripItem> itemsOf(const QList<double>& widths)
{
    QList<StripItem> items;
    for (int i = 0; i < widths.size(); ++i)
        items.append({i, widths[i], i});
    return items;
}

// Flat inputs whose frame spans the whole width (ratio 1), so a 200-wide frame with gap 8 holds
// two halves of 88 exactly; every case in the layout and scroll tables is built on this.
Params paramsOf(const QList<double>& widths, qreal padding, int focus = 0, bool centers = false)
{
    Params p;
    p.windows = itemsOf(widths);
    p.padding = padding;
    p.focusedIndex = focus;
    p.viewportRatio = 1;
    p.detailed = false;
    p.centersFocus = centers;
    return p;
}

// The dark panel the onboarding puts the strip on.
class Panel : public QWidget
{
public:
    // The 16-point margins keep the content off the rounded edge, and adding the content to the
    // layout makes the panel its parent, so the panel deletes the strip along with itself.
    explicit Panel(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(content);
    }

protected:
    // Antialiasing keeps the large-radius corners smooth; the backdrop test compares pixels only
    // inside these corners.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        LatSurface::paintPanel(painter, QRectF(rect()), LatTheme::radiusLarge);
    }
};

// A strip of six detailed windows in a shown window, the page area's size.
struct ShownStrip
{
    // `strip` is declared before `window`, so it is created first and already exists when the
    // panel's constructor takes it; from then on the panel owns it. With `show` false the window
    // stays hidden, so a test can change inputs before the first showing.
    explicit ShownStrip(const Params& params, QSize size = {680, 240}, bool show = true)
        : strip(new StripIllustration(params)), window(strip)
    {
        window.resize(size);
        if (show) {
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
    }

    // A linear search of the drawn tiles by id; leaving tiles stay in the list while they fade,
    // and nullopt means the id is not drawn at all, for example once a removed window has finished
    // fading.
    std::optional<StripIllustration::ShownTile> tile(int id) const
    {
        for (const auto& t : strip->shownTiles())
            if (t.id == id)
                return t;
        return std::nullopt;
    }

    // Where the tile of window `index` rests for the current inputs and scroll.
    QRectF restingRect(int index) const
    {
        // Frames are in row coordinates starting at 0; moving them right by the frame's left edge
        // and back by the scroll gives widget coordinates: a frame at x 104, with the viewport at
        // 100 and scroll 96, rests at 108.
        const auto layout = strip->currentLayout();
        return layout.frames[index].translated(layout.viewport.left() - strip->scroll(), 0);
    }

    // Polls for up to 10 s and returns false on timeout, so callers assert on it instead of
    // reading tiles mid-motion.
    bool settle() const
    {
        return QTest::qWaitFor([&] { return !strip->isAnimating(); }, 10000);
    }

    StripIllustration* strip;
    Panel window;
};

// Six detailed windows with the viewport drawn; a frame of 0.62 of the width leaves some tiles
// outside it, so focusing a later window makes the row scroll.
Params sixDetailed(int focus = 0)
{
    Params p;
    p.windows = itemsOf({0.5, 0.66, 0.5, 0.33, 0.5, 0.66});
    p.focusedIndex = focus;
    p.padding = 6;
    p.viewportRatio = 0.62;
    p.detailed = true;
    p.showsViewport = true;
    return p;
}

void expectRect(const QRectF& got, const QRectF& want)
{
    // Compared component by component within 1e-6, since the frames come from floating division
    // and need not match exactly.
    EXPECT_NEAR(got.x(), want.x(), 1e-6);
    EXPECT_NEAR(got.y(), want.y(), 1e-6);
    EXPECT_NEAR(got.width(), want.width(), 1e-6);
    EXPECT_NEAR(got.height(), want.height(), 1e-6);
}

} // namespace

TEST(StripIllustration, LayoutFillsTheFrameWithEqualGapsAndKeepsItsMinimums)
{
    struct Case
    {
        const char* name;
        Params params;
        QSizeF size;
        QList<QRectF> frames;
        qreal stripEnd;
        QRectF viewport;
    };
    // With gap 8 on 300 wide, each half is (300 − 3 × 8) / 2 = 138, placed at x 8 and at 8 + 138 +
    // 8 = 154, and the row ends at 154 + 138 + 8 = 300; heights are 100 − 2 × 8 = 84.
    Params halves = paramsOf({0.5, 0.5}, 8);
    // On 200 wide the halves are 88 wide at 8 and 104, the full window is 200 − 2 × 8 = 184 wide
    // at 200, and the row ends at 200 + 184 + 8 = 392, past the frame.
    Params three = paramsOf({0.5, 0.5, 1.0}, 8);
    // 0.01 of the width is under a point; the table expects the 4-wide minimum and a row end of 8
    // + 4 + 8 = 20.
    Params tiny = paramsOf({0.01}, 8);
    Params narrowFrame = paramsOf({0.5}, 2);
    // 0.001 × 300 = 0.3, under a point: the frame is held at 1 wide and centred at 149.5, while
    // the tile keeps its 4-wide minimum inside a frame narrower than itself.
    narrowFrame.viewportRatio = 0.001;
    Params detailedTall = paramsOf({1.0}, 8);
    // Detailed tiles leave room above for the menu bar: at 200 tall the tile starts at 17 instead
    // of 8; at 40 tall it starts at 11, a bar of 3, and is 40 − 11 − 8 = 21 tall.
    detailedTall.detailed = true;
    Params detailedLow = detailedTall;
    Params centred = paramsOf({1.0}, 0);
    // Half of 400 gives a 200-wide frame from x 100; with no gap, the one full window fills it
    // exactly.
    centred.viewportRatio = 0.5;
    const Case cases[] = {
        {"two halves", halves, {300, 100}, {{8, 8, 138, 84}, {154, 8, 138, 84}}, 300, {0, 0, 300, 100}},
        {"half, half, full",
         three,
         {200, 100},
         {{8, 8, 88, 84}, {104, 8, 88, 84}, {200, 8, 184, 84}},
         392,
         {0, 0, 200, 100}},
        {"no windows", paramsOf({}, 8), {300, 100}, {}, 8, {0, 0, 300, 100}},
        {"a sliver is 4 wide", tiny, {300, 100}, {{8, 8, 4, 84}}, 20, {0, 0, 300, 100}},
        {"too low for the gaps: 4 tall", paramsOf({1.0}, 8), {300, 10}, {{8, 8, 284, 4}}, 300, {0, 0, 300, 10}},
        {"a frame under a point is 1 wide", narrowFrame, {300, 50}, {{2, 2, 4, 46}}, 8, {149.5, 0, 1, 50}},
        {"detailed: below the menu bar", detailedTall, {300, 200}, {{8, 17, 284, 175}}, 300, {0, 0, 300, 200}},
        {"detailed: a menu bar of at least 3", detailedLow, {300, 40}, {{8, 11, 284, 21}}, 300, {0, 0, 300, 40}},
        {"the frame is centred", centred, {400, 100}, {{0, 0, 200, 100}}, 200, {100, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = StripIllustration::layout(c.size, c.params);
        ASSERT_EQ(got.frames.size(), c.frames.size());
        for (int i = 0; i < c.frames.size(); ++i)
            expectRect(got.frames[i], c.frames[i]);
        EXPECT_NEAR(got.stripEnd, c.stripEnd, 1e-9);
        expectRect(got.viewport, c.viewport);
    }
}

TEST(StripIllustration, ScrollTargetShowsTheFocusJustEnoughOrCentresItWithinTheRow)
{
    struct Case
    {
        const char* name;
        QList<double> widths;
        int focus;
        bool centers;
        qreal from;
        qreal expected;
    };
    const QList<double> three{0.5, 0.5, 1.0};
    const QList<double> fourHalves{0.5, 0.5, 0.5, 0.5};
    // In a 200-wide frame with gap 8, `three` lies at 8, 104 and 200 (88, 88 and 184 wide) and
    // ends at 392, so scrolls run from 0 to 192; `fourHalves` lies at 8, 104, 200 and 296. Showing
    // just enough keeps one gap beside the focus: the second window seen from 192 needs 104 − 8 =
    // 96, and the third half seen from 0 needs 200 + 88 + 8 − 200 = 96. Centring puts the tile's
    // middle at 100: 104 + 44 − 100 = 48, clamped to 0 and 192. A focus outside the row gives 0.
    const Case cases[] = {
        {"halves fit: first", {0.5, 0.5}, 0, false, 0, 0},
        {"halves fit: second", {0.5, 0.5}, 1, false, 0, 0},
        {"a row shorter than the frame stays at 0", {0.5, 0.5}, 1, false, 50, 0},
        {"a full window fills the frame", three, 2, false, 0, 192},
        {"cut off at the left: second", three, 1, false, 192, 96},
        {"cut off at the left: first", three, 0, false, 96, 0},
        {"already in view: no movement", three, 1, false, 50, 50},
        {"cut off at the right: just far enough", fourHalves, 2, false, 0, 96},
        {"centred", three, 1, true, 0, 48},
        {"centred, limited at the start", three, 0, true, 150, 0},
        {"centred, limited at the end", fourHalves, 3, true, 0, 192},
        {"no windows", {}, 0, false, 80, 0},
        {"focus -1", three, -1, false, 150, 0},
        {"focus one past the end", three, 3, false, 150, 0},
        {"focus -1, centred", three, -1, true, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Params p = paramsOf(c.widths, 8, c.focus, c.centers);
        const auto layout = StripIllustration::layout({200, 100}, p);
        EXPECT_NEAR(StripIllustration::targetScroll(c.from, layout, p), c.expected, 1e-9);
    }
}

TEST(StripIllustration, TintsComeFromTheTableAndANegativeIndexStaysInside)
{
    // The expected colours in table order; each case names its entry by index.
    const QRgb table[] = {0x4A8FE0, 0xE07A4A, 0x6FBF8A, 0xD9B45A, 0xB58AD6, 0x5CB8C2, 0xD9737E};
    struct Case
    {
        int index;
        int expected;
    };
    // Each expected index is the non-negative remainder of the index by 7: −1 and −8 give 6,
    // INT_MAX gives 1 since 2147483647 = 7 × 306783378 + 1, and INT_MIN gives 5 since 2147483648
    // leaves 2.
    const Case cases[] = {{0, 0}, {6, 6}, {7, 0}, {15, 1}, {-1, 6}, {-7, 0}, {-8, 6}, {INT_MIN, 5}, {INT_MAX, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(StripIllustration::tintIndex(c.index), c.expected);
        EXPECT_EQ(StripIllustration::tint(c.index), QColor::fromRgb(table[c.expected]));
    }
}

TEST(StripIllustration, SmallTilesDrawTheBandAndNarrowTitleBarsLeaveOutIconAndTitle)
{
    const QColor tint = StripIllustration::tint(0);
    const QColor windowBar = QColor::fromRgb(0x2E2D2B);
    // The tile alone on a clear picture: how many pixels have `colour`.
    auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += kit::sameColor(image.pixelColor(x, y), colour, 2) ? 1 : 0;
        return n;
    };
    // Paints tint 0 alone into an image of exactly the tile's size, cleared to transparent, so the
    // counted pixels are the tile's own.
    auto tile = [](QSizeF size, bool detailed) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        StripIllustration::paintTile(painter, QRectF(QPointF(0, 0), size), StripIllustration::tint(0), 0, detailed);
        return image;
    };
    struct Case
    {
        QSizeF size;
        bool detailed;
        bool chrome;
        bool title;
    };
    // Detailed tiles get a title bar once they reach 29 points in both width and height, and the
    // icon and title only from 61 wide and 29 tall; a flat tile never gets a bar, whatever its
    // size.
    const Case cases[] = {
        {{28, 100}, true, false, false},   {{29, 100}, true, true, false}, {{100, 28}, true, false, false},
        {{100, 29}, true, true, true},     {{60, 100}, true, true, false}, {{61, 100}, true, true, true},
        {{200, 150}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height() << " detailed " << c.detailed);
        EXPECT_EQ(StripIllustration::showsChrome(c.size, c.detailed), c.chrome);
        const QImage image = tile(c.size, c.detailed);
        // More than 20 pixels in the bar colour count as a drawn bar, so a few antialiased pixels
        // that match by chance do not.
        EXPECT_EQ(count(image, windowBar) > 20, c.chrome);
        // The icon is the only thing in the tint at full strength.
        EXPECT_EQ(count(image, tint) > 4, c.title);
        // The band: the tint at 0.28 over the window.
        const QColor band = kit::over(QColor(tint.red(), tint.green(), tint.blue(), int(0.28 * 255)), QColor(0x242322));
        // The band is drawn exactly when the bar is not.
        EXPECT_EQ(count(image, band) > 20, !c.chrome);
    }
}

TEST(StripIllustration, TopBarHasRoundedTopAndSquareBottomCorners)
{
    const QPainterPath path = StripIllustration::topBarPath(QRectF(10, 20, 100, 8), 12);
    // The corner is limited to the height: 8.
    EXPECT_EQ(path.boundingRect(), QRectF(10, 20, 100, 8));
    // Points 0.2 in from the bottom corners are inside, so the bottom is square; points 0.5 in
    // from the top corners are outside, so the top is rounded, while the top middle at y 20.5 is
    // inside.
    EXPECT_TRUE(path.contains(QPointF(10.2, 27.8)));
    EXPECT_TRUE(path.contains(QPointF(109.8, 27.8)));
    EXPECT_FALSE(path.contains(QPointF(10.5, 20.5)));
    EXPECT_FALSE(path.contains(QPointF(109.5, 20.5)));
    EXPECT_TRUE(path.contains(QPointF(60, 20.5)));
}

TEST(StripIllustration, IsOneNamedPictureToAScreenReader)
{
    // One Graphic with no children: a reader announces the picture by its name alone, and keyboard
    // focus never stops on it.
    StripIllustration strip(sixDetailed());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&strip);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Illustration: windows side by side in a row"));
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(strip.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(strip.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(strip.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

TEST(StripIllustration, FirstShowingPlacesTheScrollWithoutAnimation)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // Built hidden with focus 5, then moved to 4: while hidden, neither change moves the scroll or
    // lays the strip out.
    ShownStrip shown(sixDetailed(5), {680, 240}, false);
    shown.strip->setFocusedIndex(4);
    EXPECT_EQ(shown.strip->scroll(), 0);
    EXPECT_FALSE(shown.strip->didLayout());

    shown.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
    // The target is computed from scroll 0 with the layout the first showing produced; focus 4 of
    // six in a 0.62 frame lies past the frame's right edge, so the target is above 0.
    const qreal expected = StripIllustration::targetScroll(0, shown.strip->currentLayout(), shown.strip->params());
    EXPECT_GT(expected, 0);
    EXPECT_TRUE(shown.strip->didLayout());
    // The target and the drawn scroll are both already there and no animation runs: the first
    // showing jumps.
    EXPECT_EQ(shown.strip->scroll(), expected);
    EXPECT_EQ(shown.strip->shownScroll(), expected);
    EXPECT_FALSE(shown.strip->isAnimating());
}

TEST(StripIllustration, ChangesGlideNewWindowsGrowInAndRemovedOnesFadeOut)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    Params p = sixDetailed(0);
    p.windows = itemsOf({0.5, 0.5});
    ShownStrip shown(p);
    StripIllustration* strip = shown.strip;
    ASSERT_FALSE(strip->isAnimating());

    // A third window, focused: it grows in from 0.7 at its leading edge, and the row scrolls.
    const qreal scrollBefore = strip->shownScroll();
    // Ids 0 and 1 stay, id 2 is new, and it takes the focus.
    strip->setWindows(itemsOf({0.5, 0.5, 0.66}), 2);
    ASSERT_TRUE(strip->isAnimating());
    auto added = shown.tile(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->opacity, 0);
    // At the instant of the change the new tile is invisible and at the insert scale, and only the
    // target scroll has moved; the drawn scroll still starts where it was.
    EXPECT_DOUBLE_EQ(added->scale, StripIllustration::insertScale);
    EXPECT_GT(strip->scroll(), scrollBefore);
    EXPECT_EQ(strip->shownScroll(), scrollBefore);
    ASSERT_TRUE(shown.settle());
    added = shown.tile(2);
    EXPECT_EQ(added->opacity, 1);
    EXPECT_EQ(added->scale, 1);
    EXPECT_EQ(added->focus, 1);
    EXPECT_EQ(shown.tile(0)->focus, 0);
    EXPECT_EQ(strip->shownScroll(), strip->scroll());
    // Once settled, the added tile sits exactly at its resting rect for the final scroll.
    expectRect(added->rect, shown.restingRect(2));

    // A wider gap: existing tiles set out from where they are drawn.
    const QRectF before = shown.tile(1)->rect;
    strip->setPadding(12);
    ASSERT_TRUE(strip->isAnimating());
    // Just after the change the tile is still where it was drawn: the motion starts from the drawn
    // rect, not from the old resting one.
    expectRect(shown.tile(1)->rect, before);
    ASSERT_TRUE(shown.settle());
    expectRect(shown.tile(1)->rect, shown.restingRect(1));

    // The first window goes: it fades where it was while the others slide.
    const QRectF leavingRect = shown.tile(0)->rect;
    // Ids 1 and 2 remain and id 0 goes; focus index 1 is id 2.
    strip->setWindows({{1, 0.5, 1}, {2, 0.66, 2}}, 1);
    auto leaving = shown.tile(0);
    ASSERT_TRUE(leaving);
    // The removed window stays among the drawn tiles, marked leaving, at full opacity and where it
    // was, and it fades from there.
    EXPECT_TRUE(leaving->leaving);
    EXPECT_EQ(leaving->opacity, 1);
    expectRect(leaving->rect, leavingRect);
    // A faded tile or one already gone both pass, since a quick fade may finish before the first
    // poll.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto t = shown.tile(0);
        return !t || t->opacity < 0.9;
    }));
    ASSERT_TRUE(shown.settle());
    EXPECT_FALSE(shown.tile(0));
    EXPECT_EQ(strip->shownTiles().size(), 2);
    // Id 1 is now first in the row and rests in index 0's place.
    expectRect(shown.tile(1)->rect, shown.restingRect(0));
}

TEST(StripIllustration, ChangesJumpWithoutAnAnimationUnderReduceMotionOrHidden)
{
    // Three ways a change must take effect at once: reduce motion on, no animation set, or the
    // window hidden.
    enum class Still { reduceMotion, noAnimation, hidden };
    for (Still still : {Still::reduceMotion, Still::noAnimation, Still::hidden}) {
        SCOPED_TRACE(int(still));
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(still == Still::reduceMotion);
        ShownStrip shown(sixDetailed(0));
        if (still == Still::noAnimation)
            shown.strip->setAnimation(nullptr);
        if (still == Still::hidden)
            shown.window.hide();

        QList<StripItem> windows = itemsOf({0.5, 0.66, 0.5, 0.33, 0.5});
        // Replaces id 5 with a full-width id 9 and focuses it; the other five keep their ids.
        windows.append({9, 1.0, 3});
        shown.strip->setWindows(windows, 5);
        EXPECT_FALSE(shown.strip->isAnimating());
        EXPECT_FALSE(shown.tile(5)); // gone at once
        const auto added = shown.tile(9);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->opacity, 1);
        EXPECT_EQ(added->scale, 1);
        EXPECT_EQ(added->focus, 1);
        EXPECT_EQ(shown.strip->shownScroll(), shown.strip->scroll());
        // Positions are compared only while shown; when hidden, only the jump to the final values
        // is checked.
        if (still != Still::hidden) {
            EXPECT_GT(shown.strip->scroll(), 0);
            expectRect(added->rect, shown.restingRect(5));
        }
    }
}

TEST(StripIllustration, HidingStopsWhatMovesAndReduceMotionSettlesIt)
{
    for (bool byHiding : {true, false}) {
        SCOPED_TRACE(byHiding ? "hidden" : "reduce motion turned on");
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
        ShownStrip shown(sixDetailed(0));
        // Moving the focus to the last of six in a 0.62 frame starts a scroll, so something is
        // moving before it is stopped.
        shown.strip->setFocusedIndex(5);
        ASSERT_TRUE(shown.strip->isAnimating());
        if (byHiding)
            shown.window.hide();
        else
            reduce->setOn(true);
        // Either way the motion ends at its target at once: the drawn scroll equals the target and
        // tile 5 is fully focused.
        EXPECT_FALSE(shown.strip->isAnimating());
        EXPECT_EQ(shown.strip->shownScroll(), shown.strip->scroll());
        EXPECT_EQ(shown.tile(5)->focus, 1);
    }
}

TEST(StripIllustration, TilesShowFullyInsideTheFrameAndFaintlyOutside)
{
    kit::Appearance appearance(true);
    Params p = sixDetailed(0);
    // Six third-width flat tiles in a frame of 0.4 of the width: at scroll 0, tile 0 lies inside
    // the frame and tile 4 well to its right.
    p.windows = itemsOf({0.33, 0.33, 0.33, 0.33, 0.33, 0.33});
    p.viewportRatio = 0.4;
    p.detailed = false;
    ShownStrip shown(p);
    const QImage image = kit::render(*shown.strip);
    const auto layout = shown.strip->currentLayout();
    ASSERT_EQ(shown.strip->scroll(), 0);
    const QRectF inside = layout.frames[0].translated(layout.viewport.left(), 0);
    const QRectF outside = layout.frames[4].translated(layout.viewport.left(), 0);
    // Both asserts keep the outside sample on a tile: more than 10 points past the frame's edge,
    // clear of any blending at the boundary, and still inside the image.
    ASSERT_GT(outside.center().x(), layout.viewport.right() + 10);
    ASSERT_LT(outside.center().x(), image.width());
    const QColor body(0x242322);
    EXPECT_TRUE(kit::sameColor(kit::at(image, inside.center().x(), inside.center().y()), body));
    QColor faint = body;
    faint.setAlphaF(StripIllustration::dimmedOpacity);
    // Outside the frame, the tile body is drawn at `dimmedOpacity`, compared as the body colour
    // with that alpha.
    EXPECT_TRUE(kit::sameColor(kit::at(image, outside.center().x(), outside.center().y()), faint));
}

TEST(StripIllustration, Pictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    for (bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        for (bool detailed : {true, false}) {
            Params p = sixDetailed(3);
            p.detailed = detailed;
            // Focus on the fourth window in a 600 × 240 window, rendered at scale 2 for each
            // appearance and level of detail.
            ShownStrip shown(p, {600, 240});
            kit::saveArtifact(kit::render(shown.window, 2), (detailed ? QStringLiteral("onboarding-strip-detailed")
                                                                      : QStringLiteral("onboarding-strip-simple"))
                                                                + suffix);
            // Besides the saved pictures, no child may be cut off or overlap another.
            EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(shown.window))
                << (detailed ? "detailed" : "simple") << (dark ? ", dark" : ", light");
        }
    }
}

// On a panel's plain colour the strip can paint that colour itself: it is then opaque (a frame
// of its motion repaints it alone) and looks the same inside the panel's corners.
TEST(StripIllustration, OnABackdropItIsOpaqueAndLooksTheSame)
{
    kit::Appearance appearance(true);
    // Same inputs in two windows; only the second is given a backdrop.
    ShownStrip plain(sixDetailed(2));
    ShownStrip opaque(sixDetailed(2));
    opaque.strip->setBackdrop(&LatTheme::panel);
    EXPECT_FALSE(plain.strip->testAttribute(Qt::WA_OpaquePaintEvent));
    // With a backdrop, the strip claims opaque painting, so a frame of its motion repaints the
    // strip alone, without the panel beneath.
    EXPECT_TRUE(opaque.strip->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage a = kit::render(plain.window);
    const QImage b = kit::render(opaque.window);
    ASSERT_EQ(a.size(), b.size());
    // The inset keeps away from the panel's rounded corners by the radius plus 2; every third
    // pixel is sampled, and each must match within tolerance 2.
    const int inset = int(LatTheme::radiusLarge) + 2;
    int differing = 0;
    for (int y = inset; y < a.height() - inset; y += 3)
        for (int x = inset; x < a.width() - inset; x += 3)
            differing += kit::sameColor(a.pixelColor(x, y), b.pixelColor(x, y), 2) ? 0 : 1;
    EXPECT_EQ(differing, 0);

    // Clearing the backdrop returns the strip to non-opaque painting.
    opaque.strip->setBackdrop(nullptr);
    EXPECT_FALSE(opaque.strip->testAttribute(Qt::WA_OpaquePaintEvent));
}
