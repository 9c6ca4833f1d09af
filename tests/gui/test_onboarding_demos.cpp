/*
 * Checks the animated demos of the How it works page: the open-window, focus, swipe and workspaces
 * demos. Each test advances a demo with step() and compares its model with the params its strip
 * illustration draws. A faked reduce-motion service picks between moves that happen at once and
 * moves that run on timers and springs, and the tests wait those timers out with QTest::qWaitFor
 * or waitPast. Panel wraps a demo in the page's dark surface so it can be shown, rendered to a
 * picture and checked for layout.
 */
#include "Kit/LatSurface.h"
#include "Onboarding/FocusDemo.h"
#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OpenWindowDemo.h"
#include "Onboarding/SwipeDemo.h"
#include "Onboarding/SwipeTrackpad.h"
#include "Onboarding/WorkspacesDemo.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The dark panel of the How it works page, around a demo.
class Panel : public QWidget
{
public:
    // The layout reparents the content to the panel, so deleting the panel also deletes the demo;
    // the closing test relies on this. With 12 px margins on 624 x 264, the demo gets a 600 x 240
    // area.
    explicit Panel(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(content);
        resize(624, 264);
    }

protected:
    // The surface covers the whole rect with the large radius; the demo child paints over it
    // afterwards.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        LatSurface::paintPanel(painter, QRectF(rect()), LatTheme::radiusLarge);
    }
};

// An EXPECT, not an ASSERT, so a window that is never exposed is reported while the test still
// goes on.
void showPanel(Panel& panel)
{
    panel.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
}

// Runs the event loop until a timer of `ms`, started now, has fired: deferred work due
// earlier has had its turn by then.
void waitPast(int ms)
{
    // The ASSERT in this helper returns only from the helper, not from the calling test; the extra
    // 10 s keeps a busy machine from failing the wait early.
    bool fired = false;
    QTimer::singleShot(ms, [&] { fired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, ms + 10000));
}

} // namespace

// The table runs 2, 3, 4, 5 windows and then restarts at 2, twice; focus is always the newest
// window (count - 1). The last width cycles 0.5, 0.66, 0.5, 0.33, so step 4 is back at 2 windows,
// focus 1, last width 0.5.
TEST(HowItWorksDemos, OpenWindowGrowsToFiveThenStartsOverWithFreshIds)
{
    OpenWindowDemo demo;
    struct Expected
    {
        int count;
        int focus;
        double lastWidth;
    };
    const Expected steps[] = {{2, 1, 0.5},  {3, 2, 0.66}, {4, 3, 0.5},  {5, 4, 0.33}, {2, 1, 0.5},
                              {3, 2, 0.66}, {4, 3, 0.5},  {5, 4, 0.33}, {2, 1, 0.5}};
    QSet<int> seen;
    QList<int> previous;
    // Index 0 checks the state the demo starts in, before any step.
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            demo.step();
        const auto& windows = demo.windows();
        ASSERT_EQ(windows.size(), steps[i].count);
        EXPECT_EQ(demo.focus(), steps[i].focus);
        EXPECT_EQ(windows.last().width, steps[i].lastWidth);
        // Tints follow the position in the row, so a restarted row reuses tints even though its
        // ids are new.
        for (int k = 0; k < windows.size(); ++k)
            EXPECT_EQ(windows[k].tint, k);
        // The strip shows what the demo holds, the newest window focused.
        EXPECT_EQ(demo.strip()->params().windows, windows);
        EXPECT_EQ(demo.strip()->params().focusedIndex, windows.size() - 1);
        // Ids: kept while the row grows, never used again after it starts over.
        QList<int> ids;
        for (const StripItem& w : windows)
            ids.append(w.id);
        // The prefix check applies only while the row grows; on the drop from 5 to 2 every id is
        // new, so there is no prefix to compare.
        if (windows.size() > previous.size() && !previous.isEmpty()) {
            EXPECT_EQ(ids.mid(0, previous.size()), previous);
        }
        // An id absent from the previous step must never have appeared at any earlier step of the
        // whole run.
        for (int id : ids)
            if (!previous.contains(id)) {
                EXPECT_FALSE(seen.contains(id)) << id;
                seen.insert(id);
            }
        // nextId is one past the largest live id, so with each step's new ids checked as unseen,
        // ids only ascend.
        EXPECT_EQ(demo.nextId(), *std::max_element(ids.begin(), ids.end()) + 1);
        previous = ids;
    }
}

TEST(HowItWorksDemos, FocusAndSwipeBounceBetweenTheEnds)
{
    // Reduce motion is on, so each step changes the focus synchronously and the checks can follow
    // each step at once.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    // The focus climbs to index 4, turns back down to 0 and climbs again, so both ends are crossed
    // once.
    const int expected[] = {1, 2, 3, 4, 3, 2, 1, 0, 1, 2};
    FocusDemo focus;
    SwipeDemo swipe(3);
    EXPECT_EQ(focus.focus(), 0);
    EXPECT_EQ(swipe.focus(), 0);
    for (int want : expected) {
        focus.step();
        swipe.step();
        EXPECT_EQ(focus.focus(), want);
        EXPECT_EQ(focus.strip()->params().focusedIndex, want);
        // Under reduce motion the swipe moves the focus at once, without fingers.
        EXPECT_EQ(swipe.focus(), want);
        EXPECT_EQ(swipe.strip()->params().focusedIndex, want);
        EXPECT_FALSE(swipe.touching());
        EXPECT_EQ(swipe.touchAmount(), 0);
    }
    // Not even after the touch would have come.
    waitPast(int(SwipeDemo::touchDelay.count()) * 2);
    EXPECT_FALSE(swipe.touching());
    // Each strip holds exactly the items built from its demo's own widths, unchanged by all the
    // stepping.
    EXPECT_EQ(focus.strip()->params().windows, HowItWorksDemo::items(FocusDemo::widths()));
    EXPECT_EQ(swipe.strip()->params().windows, HowItWorksDemo::items(SwipeDemo::widths()));
}

TEST(HowItWorksDemos, SwipeDrawsTwoToFiveDotsWithTheOuterFingersLower)
{
    SwipeDemo demo(3);
    struct Case
    {
        int fingers;
        int dots;
        QList<int> lowered;
    };
    // The dot count is held between 2 and 5: 1 finger draws 2 dots and 7 draw 5.
    const Case cases[] = {{1, 2, {0}}, {2, 2, {0, 1}}, {3, 3, {0, 2}}, {4, 4, {0, 3}}, {5, 5, {0, 4}}, {7, 5, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingers);
        demo.setFingers(c.fingers);
        EXPECT_EQ(SwipeDemo::dotCount(c.fingers), c.dots);
        const QList<QRectF> dots = demo.trackpad()->dotRects();
        ASSERT_EQ(dots.size(), c.dots);
        // Dots sit on the pad's vertical centre; lowered dots sit 4 px below it.
        const qreal centreY = QSizeF(SwipeTrackpad::padSize).height() / 2;
        for (int k = 0; k < dots.size(); ++k) {
            EXPECT_EQ(dots[k].size(), QSizeF(12, 12));
            EXPECT_DOUBLE_EQ(dots[k].center().y(), centreY + (c.lowered.contains(k) ? 4 : 0)) << k;
        }
        // Centred on the pad, 6 apart.
        EXPECT_DOUBLE_EQ(dots.first().left() + dots.last().right(), QSizeF(SwipeTrackpad::padSize).width());
        if (dots.size() > 1) {
            EXPECT_DOUBLE_EQ(dots[1].left() - dots[0].right(), 6);
        }
    }
}

TEST(HowItWorksDemos, SwipeTouchesSlidesAgainstTheRowAndLifts)
{
    // Never shown, so its own ticker stays out of the way; the touch and the lift run all the same.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // touchAmount starts at 0: no fingers rest on the pad before the first step.
    SwipeDemo demo(3);
    EXPECT_EQ(demo.touchAmount(), 0);

    // Forward: the fingers land 20 right of centre, then slide to 20 left while the focus
    // moves one window right.
    demo.step();
    EXPECT_EQ(demo.focus(), 0);
    EXPECT_FALSE(demo.touching());
    EXPECT_EQ(demo.fingerShift(), 20);
    EXPECT_EQ(demo.shownFingerShift(), 20);
    // The touch comes from a timer after step(); the focus and the target shift change at that
    // moment, not within step().
    ASSERT_TRUE(QTest::qWaitFor([&] { return demo.touching(); }));
    EXPECT_EQ(demo.focus(), 1);
    EXPECT_EQ(demo.strip()->params().focusedIndex, 1);
    EXPECT_EQ(demo.fingerShift(), -20);
    // shownFingerShift trails fingerShift, so the wait lasts until the drawn fingers have finished
    // the slide to -20.
    ASSERT_TRUE(QTest::qWaitFor([&] { return demo.touchAmount() == 1 && demo.shownFingerShift() == -20; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !demo.touching(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return demo.touchAmount() == 0; }));

    // At the far end the direction turns: the slide is mirrored.
    for (int i = 0; i < 3; ++i) {
        demo.step();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return demo.focus() == i + 2 && !demo.touching() && demo.touchAmount() == 0; }));
    }
    // Past the end the direction turns to -1: the fingers land at -20, then slide to +20 while the
    // focus goes back to 3.
    demo.step();
    EXPECT_EQ(demo.direction(), -1);
    EXPECT_EQ(demo.fingerShift(), -20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return demo.touching(); }));
    EXPECT_EQ(demo.focus(), 3);
    EXPECT_EQ(demo.fingerShift(), 20);
}

TEST(HowItWorksDemos, ClosingASwipeWhileItsStepsWaitIsHarmless)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // 0 deletes the panel before the touch timer fires; the other value waits until the touch has
    // begun, so the lift timer is the one still pending.
    for (int closeAfter : {0, int(SwipeDemo::touchDelay.count()) + 20}) {
        SCOPED_TRACE(closeAfter);
        auto* panel = new Panel(new SwipeDemo(4));
        showPanel(*panel);
        auto* demo = panel->findChild<SwipeDemo*>();
        demo->step();
        if (closeAfter) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return demo->touching(); }));
        }
        QPointer<SwipeDemo> watched(demo);
        // Deleting the panel also deletes the demo through the parent chain, as QPointer then
        // confirms.
        delete panel;
        EXPECT_TRUE(watched.isNull());
        // Waiting past the lift delay lets every timer the demo had pending come due after it is
        // gone; the test passes if nothing runs against the deleted widget.
        waitPast(int(SwipeDemo::liftDelay.count()) + 100);
    }
}

TEST(HowItWorksDemos, WorkspacesTakeTurnsWithOneCurrentRow)
{
    // Off screen the rows switch at once.
    WorkspacesDemo demo;
    // With three rows, stepping cycles the current row 0, 1, 2 and back to 0.
    ASSERT_EQ(demo.rowCount(), 3);
    const int expected[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < int(std::size(expected)); ++i) {
        if (i > 0)
            demo.step();
        EXPECT_FALSE(demo.isAnimating());
        EXPECT_EQ(demo.row(), expected[i]);
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(testing::Message() << "step " << i << " row " << r);
            const bool current = r == expected[i];
            const auto& p = demo.strip(r)->params();
            EXPECT_EQ(p.focusedIndex, current ? 0 : -1);
            EXPECT_EQ(p.showsViewport, current);
            EXPECT_FALSE(p.detailed);
            EXPECT_EQ(p.padding, 4);
            EXPECT_EQ(p.viewportRatio, 0.72);
            // Only the current row is fully opaque at full scale; the other rows rest at 0.4
            // opacity and 0.96 scale.
            EXPECT_DOUBLE_EQ(demo.rowOpacity(r), current ? 1.0 : 0.4);
            EXPECT_DOUBLE_EQ(demo.rowScale(r), current ? 1.0 : 0.96);
            // Window j of row r: id j, tint 2r + j.
            for (int j = 0; j < p.windows.size(); ++j) {
                // Ids restart at 0 in every row while tints run on across rows: row 2, window 1
                // has tint 2 * 2 + 1 = 5.
                EXPECT_EQ(p.windows[j], (StripItem{j, WorkspacesDemo::rows()[r][j], 2 * r + j}));
            }
        }
    }
}

TEST(HowItWorksDemos, WorkspacesSwitchOnTheSpringOrAtOnceUnderReduceMotion)
{
    for (bool reduceOn : {false, true}) {
        SCOPED_TRACE(reduceOn ? "reduce motion" : "animated");
        LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(reduceOn);
        auto* demo = new WorkspacesDemo;
        Panel panel(demo);
        showPanel(panel);
        // Inside a shown panel each row's strip is laid out 54 px high.
        EXPECT_EQ(demo->strip(0)->height(), 54);
        demo->step();
        EXPECT_EQ(demo->isAnimating(), !reduceOn);
        if (!reduceOn) {
            // Right after the step the spring has just started: the old row is still nearly opaque
            // and the new one still faint.
            EXPECT_GT(demo->rowOpacity(0), 0.9);
            EXPECT_LT(demo->rowOpacity(1), 0.5);
        }
        // However many steps the ticker took meanwhile, the current row ends up in front.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !demo->isAnimating(); }));
        for (int r = 0; r < 3; ++r) {
            EXPECT_DOUBLE_EQ(demo->rowOpacity(r), r == demo->row() ? 1.0 : 0.4) << r;
            EXPECT_DOUBLE_EQ(demo->rowScale(r), r == demo->row() ? 1.0 : 0.96) << r;
        }
        // The current row's badge is drawn in the accent where its label sits, also when the
        // panel is rendered into a picture.
        QLabel* badge = nullptr;
        // Badges are numbered from 1, so the current row's badge has the text row + 1.
        for (QLabel* label : demo->findChildren<QLabel*>())
            if (label->text() == QString::number(demo->row() + 1))
                badge = label;
        ASSERT_NE(badge, nullptr);
        // The point (3, 11) in the badge's coordinates is mapped into the panel and compared with
        // the accent colour at a tolerance of 4.
        const QPoint corner = badge->mapTo(&panel, QPoint(3, 11));
        EXPECT_TRUE(kit::sameColor(kit::at(kit::render(panel), corner.x(), corner.y()), QColor(0xE07A4A), 4));
    }
}

TEST(HowItWorksDemos, TickersRunWhileShownAndStepTheDemo)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    auto* open = new OpenWindowDemo;
    auto* focus = new FocusDemo;
    auto* swipe = new SwipeDemo(3);
    auto* workspaces = new WorkspacesDemo;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* demo : std::initializer_list<QWidget*>{open, focus, swipe, workspaces})
        layout->addWidget(demo);
    // The tickers are taken before the window is shown, so the first checks see them stopped.
    const QList<OnboardingLoopTicker*> tickers{open->ticker(), focus->ticker(), swipe->ticker(), workspaces->ticker()};
    for (auto* ticker : tickers)
        EXPECT_FALSE(ticker->isRunning());
    window.resize(600, 960);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (auto* ticker : tickers)
        EXPECT_TRUE(ticker->isRunning());
    // The focus demo stepping from 0 to 1 within 10 s shows the running ticker really drives its
    // demo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus->focus() == 1; }, 10000));
    // Hiding the window must stop every ticker again.
    window.hide();
    for (auto* ticker : tickers)
        EXPECT_FALSE(ticker->isRunning());
}

TEST(HowItWorksDemos, TrackpadAndBadgesSpeakToAScreenReader)
{
    SwipeDemo swipe(3);
    QAccessibleInterface* pad = QAccessible::queryAccessibleInterface(swipe.trackpad());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->role(), QAccessible::Graphic);
    EXPECT_EQ(pad->text(QAccessible::Name), QStringLiteral("Trackpad"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(swipe.strip())->role(), QAccessible::Graphic);

    WorkspacesDemo workspaces;
    QStringList numbers;
    // Every QLabel of the workspaces demo is a badge; the names are sorted so the order of
    // findChildren does not matter.
    for (QLabel* badge : workspaces.findChildren<QLabel*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(badge);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        numbers.append(iface->text(QAccessible::Name));
    }
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
}

TEST(HowItWorksDemos, Pictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    for (bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        // The Panel lives on this lambda's stack and takes the demo as its child, so each demo is
        // destroyed when its save call returns.
        auto save = [&](QWidget* demo, const QString& name, const std::function<void()>& pose = {}) {
            Panel panel(demo);
            showPanel(panel);
            if (pose)
                pose();
            // Rendering at scale 2 gives a picture at twice the panel's size.
            kit::saveArtifact(kit::render(panel, 2), QStringLiteral("onboarding-strip-") + name + suffix);
            EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(panel)) << qPrintable(name + suffix);
        };
        auto* open = new OpenWindowDemo;
        save(open, QStringLiteral("open"), [open] {
            open->step();
            open->step();
            // This ASSERT returns only from the pose lambda, so the picture is still saved and the
            // layout still checked.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !open->strip()->isAnimating(); }, 10000));
        });
        auto* focus = new FocusDemo;
        save(focus, QStringLiteral("focus"), [focus] {
            focus->step();
            focus->step();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !focus->strip()->isAnimating(); }, 10000));
        });
        auto* swipe = new SwipeDemo(3);
        save(swipe, QStringLiteral("swipe"), [swipe] {
            swipe->step();
            // The swipe is captured once the fingers press fully, not after the lift.
            ASSERT_TRUE(QTest::qWaitFor([&] { return swipe->touchAmount() == 1; }));
        });
        auto* workspaces = new WorkspacesDemo;
        save(workspaces, QStringLiteral("workspaces"), [workspaces] {
            workspaces->step();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !workspaces->isAnimating(); }, 10000));
        });
    }
}
