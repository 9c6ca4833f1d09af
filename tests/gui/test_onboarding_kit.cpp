// The onboarding kit's motion and text pieces: the word flow, the blur title, the header, the
// rise-in entrance, the loop ticker and the springs.

#include "Kit/LatEyebrow.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingWordFlow.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Tests for the onboarding kit's motion and text pieces: word wrapping, the blur title's word
// split, per-word timing and accessibility, the header's eyebrow and subtitle, motion durations
// and spring overshoot, the loop ticker's show/hide life, and the rise-in entrance. StillSwitch
// turns OnboardingMotion's still mode on for its own lifetime and off again when destroyed, so a
// test can hold it in a scope or an optional. The widths and rowIndices helpers turn plain numbers
// into word sizes and compare only which words share a row. Later tests grab window images to
// check that nothing moves under reduce motion or still mode, and save light and dark artifacts of
// a settled header.
struct StillSwitch
{
    StillSwitch() { OnboardingMotion::setStatic(true); }
    ~StillSwitch() { OnboardingMotion::setStatic(false); }
};

// Gives every word the same height (10 by default), so only the widths decide where rows break.
QList<QSizeF> widths(std::initializer_list<qreal> ws, qreal height = 10)
{
    QList<QSizeF> sizes;
    for (qreal w : ws)
        sizes.append(QSizeF(w, height));
    return sizes;
}

// Drops each row's geometry and keeps its word indices, so a case's expectation is just which
// words share a row.
QList<QList<int>> rowIndices(const QList<OnboardingWordFlow::Row>& rows)
{
    QList<QList<int>> out;
    for (const auto& row : rows)
        out.append(row.indices);
    return out;
}

} // namespace

TEST(OnboardingWordFlow, BreaksRowsWithHalfAPixelOfTolerance)
{
    // The expectations below fix the two numbers: 2 is the gap between words (10 + 2 + 10 = 22)
    // and 3 the spacing between rows (14 + 3 + 10 in the mixed case).
    const OnboardingWordFlow flow{2, 3};
    struct Case
    {
        const char* what;
        qreal width;
        QList<QList<int>> rows;
    };
    // Three words 10 wide: two of them with their gap are 22, all three 34.
    const Case cases[] = {
        {"all fit", 34, {{0, 1, 2}}},
        {"0.5 over stays", 33.5, {{0, 1, 2}}},
        {"0.51 over wraps", 33.49, {{0, 1}, {2}}},
        {"width 0: one word a row", 0, {{0}, {1}, {2}}},
        {"narrower than a word: it overflows alone", 5, {{0}, {1}, {2}}},
    };
    // With a width of 0 or 5 no word fits, yet each is still placed on a row of its own and none
    // is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(rowIndices(flow.arrange(widths({10, 10, 10}), c.width)), c.rows) << c.what;

    // No words give a zero size, whatever the width.
    EXPECT_EQ(flow.sizeThatFits({}, 100), QSizeF(0, 0));
    // A missing width counts as unbounded, so all three words share one row: 10 + 2 + 10 + 2 + 10
    // = 34.
    EXPECT_EQ(flow.sizeThatFits(widths({10, 10, 10}), std::nullopt), QSizeF(34, 10)) << "no width: one row";
    EXPECT_EQ(flow.sizeThatFits(widths({10, 20}), 100), QSizeF(32, 10)) << "one row: no line spacing";
    // Rows of 22 and 10: the widest row, two heights and one line spacing.
    const QList<QSizeF> mixed{QSizeF(10, 10), QSizeF(10, 14), QSizeF(10, 10)};
    // At width 25 the first two words fit (22), and adding the third would make 34, so it wraps.
    // The first row is as tall as its tallest word (14), then 3 of spacing, then 10 for the second
    // row.
    EXPECT_EQ(flow.sizeThatFits(mixed, 25), QSizeF(22, 14 + 3 + 10));
    // Positions start at the rect's top-left corner (5, 7). The second word sits at 5 + 10 + 2 =
    // 17, and the second row starts at y = 7 + 14 + 3 = 24.
    const QList<QPointF> points = flow.place(mixed, QRectF(5, 7, 25, 100));
    EXPECT_EQ(points, (QList<QPointF>{{5, 7}, {17, 7}, {5, 7 + 14 + 3}})) << "left-aligned, top-aligned rows";
}

TEST(OnboardingBlurTitle, WordsAreSplitAtSpacesOnly)
{
    EXPECT_EQ(OnboardingBlurTitle::splitWords("Tiling"), QStringList{"Tiling"});
    EXPECT_EQ(OnboardingBlurTitle::splitWords("  Windows  in a   row "), (QStringList{"Windows", "in", "a", "row"}));
    // Only the space character splits words, so a tab or newline stays inside a single word.
    EXPECT_EQ(OnboardingBlurTitle::splitWords("tab\tand\nbreak"), QStringList{"tab\tand\nbreak"});
    EXPECT_TRUE(OnboardingBlurTitle::splitWords("   ").isEmpty());

    // Double and trailing spaces add no gap: the title is as wide as its single-spaced twin.
    OnboardingBlurTitle spaced("Windows  in a row  ", 30, 0.08, 0.06);
    OnboardingBlurTitle plain("Windows in a row", 30, 0.08, 0.06);
    // Equal size hints show that the gaps come from the number of words, not from the space
    // characters in the text.
    EXPECT_EQ(spaced.sizeHint(), plain.sizeHint());
}

TEST(OnboardingBlurTitle, WordsStartOneAfterAnotherAndSettleAfterTheEntrance)
{
    // The header's timing: word i starts at 0.08 + 0.06 i and settles 0.9 s later.
    OnboardingBlurTitle title("One two three four five", 30, 0.08, 0.06);
    const double starts[] = {0.08, 0.14, 0.20, 0.26, 0.32};
    for (int i = 0; i < 5; ++i) {
        // For each word, progress is exactly 0 just before its start, above 0 after 0.05 s, still
        // below 1 at 0.85 s, and exactly 1 at 0.9 s.
        EXPECT_EQ(title.wordProgress(i, starts[i] - 0.001), 0) << i;
        EXPECT_GT(title.wordProgress(i, starts[i] + 0.05), 0) << i;
        EXPECT_LT(title.wordProgress(i, starts[i] + 0.85), 1) << i;
        EXPECT_EQ(title.wordProgress(i, starts[i] + 0.9), 1) << i;
    }
    // At 0.4 s the first word is 0.32 s into its entrance but the fifth only 0.08 s, so the first
    // is further along.
    EXPECT_GT(title.wordProgress(0, 0.4), title.wordProgress(4, 0.4));
}

TEST(OnboardingBlurTitle, IsOneHeadingWithTheWholeText)
{
    OnboardingBlurTitle title("Windows in a row", 34, 0.08, 0.06);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&title);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Heading);
    EXPECT_EQ(a->text(QAccessible::Name), "Windows in a row");
    // The words are not exposed as separate accessible children, so a reader hears the title once
    // as a single heading.
    EXPECT_EQ(a->childCount(), 0);
}

TEST(OnboardingBlurTitle, WrapsItsWordsInANarrowColumn)
{
    OnboardingBlurTitle title("Windows in a row", 34, 0.08, 0.06);
    const QSize wide = title.sizeHint();
    // At its preferred width the title keeps its preferred height. At half that width the words
    // wrap, so it grows taller.
    EXPECT_EQ(title.heightForWidth(wide.width()), wide.height());
    EXPECT_GT(title.heightForWidth(wide.width() / 2), wide.height());
    EXPECT_LT(title.minimumSizeHint().width(), wide.width()) << "as narrow as its widest word";
}

TEST(OnboardingHeader, EyebrowByPageAndOptionalSubtitle)
{
    const std::pair<OnboardingPage, const char*> eyebrows[] = {
        {OnboardingPage::welcome, "Welcome"},
        {OnboardingPage::howItWorks, "How it works"},
        {OnboardingPage::accessibility, "Accessibility"},
        {OnboardingPage::setupCheck, "Setup check"},
        {OnboardingPage::style, "Your style"},
        {OnboardingPage::shortcuts, "Practice"},
        {OnboardingPage::done, "Done"},
    };
    for (const auto& [page, text] : eyebrows)
        EXPECT_EQ(onboardingEyebrow(page), text);

    OnboardingHeader bare(OnboardingPage::done, "All set", std::nullopt, 30);
    EXPECT_EQ(bare.eyebrow()->text(), "Done");
    EXPECT_EQ(bare.title()->text(), "All set");
    EXPECT_EQ(bare.subtitle(), nullptr);
    EXPECT_EQ(bare.findChildren<LatLabel*>().size(), 1) << "only the eyebrow beside the title";

    OnboardingHeader full(OnboardingPage::style, "Make it yours", QString("Pick widths and gaps."), 30);
    ASSERT_TRUE(full.subtitle());
    EXPECT_EQ(full.subtitle()->text(), "Pick widths and gaps.");
    // The subtitle's width is capped at 540, so long text wraps instead of widening the header.
    EXPECT_EQ(full.subtitle()->maximumWidth(), 540);
}

TEST(OnboardingMotion, EntrancesStopForReduceMotionAndTheStillSwitch)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    // The fake starts with reduce motion off and still mode is off, so entrances play.
    EXPECT_TRUE(OnboardingMotion::entrancesPlay());
    reduce->setOn(true);
    EXPECT_FALSE(OnboardingMotion::entrancesPlay());
    reduce->setOn(false);
    {
        StillSwitch still;
        EXPECT_FALSE(OnboardingMotion::entrancesPlay());
    }
    EXPECT_TRUE(OnboardingMotion::entrancesPlay());
    EXPECT_EQ(OnboardingMotion::entrance().durationMs, 900);
    EXPECT_EQ(OnboardingMotion::checkmark().durationMs, 800);
    EXPECT_EQ(OnboardingMotion::pageSlide().durationMs, 450);
    EXPECT_EQ(OnboardingMotion::reducedPageFade().durationMs, 200);
}

TEST(OnboardingMotion, SpringsSettleOnTheirEndAfterASmallOvershoot)
{
    struct Case
    {
        const char* what;
        const LatMotion& motion;
        bool overshoots;
    };
    const Case cases[] = {
        {"theme spring 0.45/0.9", LatTheme::spring(), true},
        {"demo spring 0.6/0.85", OnboardingMotion::demo(), true},
    };
    for (const Case& c : cases) {
        const QEasingCurve& curve = c.motion.curve;
        // Both ends of the curve are exact. Sampling 201 points finds the peak, which must
        // overshoot past 1 by less than 5%.
        EXPECT_EQ(curve.valueForProgress(0), 0) << c.what;
        EXPECT_EQ(curve.valueForProgress(1), 1) << c.what;
        qreal peak = 0;
        for (int i = 0; i <= 200; ++i)
            peak = std::max(peak, curve.valueForProgress(i / 200.0));
        EXPECT_GT(peak, 1.0) << c.what;
        EXPECT_LT(peak, 1.05) << c.what;
        // By progress 0.999 the spring has come back to within 0.002 of its end.
        EXPECT_NEAR(curve.valueForProgress(0.999), 1, 0.002) << c.what;
    }
    // A softer, slower spring takes longer to come to rest.
    EXPECT_GT(OnboardingMotion::demo().durationMs, LatTheme::spring().durationMs);
}

TEST(OnboardingLoopTicker, StepsOnlyWhileItsViewIsShown)
{
    QWidget view;
    int steps = 0;
    // The ticker is parented to the view, so it is deleted with the view. Each step only
    // increments the counter.
    auto* ticker = new OnboardingLoopTicker(&view, std::chrono::milliseconds(1000), [&] { ++steps; });
    EXPECT_FALSE(ticker->isRunning()) << "nothing runs before the view shows";

    QElapsedTimer clock;
    view.show();
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps >= 3; }, 15000));
    // The first step comes one full interval after showing, so three take at least 3 s.
    EXPECT_GE(clock.elapsed(), 2990);
    // The exact count is checked only when the wait finished before 3.5 s. On a slower run a
    // fourth step could already have come in.
    if (clock.elapsed() < 3500) {
        EXPECT_EQ(steps, 3);
    }
    view.hide();
    EXPECT_FALSE(ticker->isRunning());
    // When the view is shown again below, this ticker also restarts, but only for about 140 ms.
    // Since its first step needs a full 1000 ms, steps stays at this value.
    const int atHide = steps;

    // A fast ticker proves that no step comes after hiding, and that showing again restarts.
    int fast = 0;
    auto* quick = new OnboardingLoopTicker(&view, std::chrono::milliseconds(20), [&] { ++fast; });
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fast >= 2; }, 5000));
    view.hide();
    const int fastAtHide = fast;
    QTest::qWait(100);
    EXPECT_EQ(fast, fastAtHide);
    EXPECT_FALSE(quick->isRunning());
    EXPECT_EQ(steps, atHide);
}

TEST(OnboardingRise, EntranceEndsWithTheEffectRemovedAndSurvivesClosing)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* block = new LatLabel("A block", LatTheme::sans(14, QFont::Normal), LatTheme::ink);
    layout->addWidget(block);
    // Installing the effect before the first showing keeps the block hidden until its entrance
    // begins.
    onboardingRise(block, 0.1, 12, 0.95);
    ASSERT_TRUE(block->graphicsEffect()) << "waits hidden for its first showing";
    window.show();
    // When the entrance ends, the graphics effect is taken off the block.
    ASSERT_TRUE(QTest::qWaitFor([&] { return block->graphicsEffect() == nullptr; }, 10000));

    // Shown again later, it doesn't replay.
    window.hide();
    window.show();
    EXPECT_EQ(block->graphicsEffect(), nullptr);

    // Closing the window mid-entrance (during the delay and during the motion) is safe.
    for (double delay : {5.0, 0.0}) {
        auto* other = new QWidget;
        auto* inner = new LatLabel("Another", LatTheme::sans(14, QFont::Normal), LatTheme::ink, other);
        onboardingRise(inner, delay, 12, 0.95);
        other->show();
        QTest::qWait(50);
        // The parent is deleted while the delay or the motion is still pending. The 20 ms wait
        // then lets any queued callbacks run against the deleted widgets.
        delete other;
        QTest::qWait(20);
    }
}

TEST(OnboardingRise, ReduceMotionOrTheStillSwitchShowsEverythingAtOnce)
{
    kit::Appearance light(false);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    for (bool viaStill : {false, true}) {
        // Held in an optional so that still mode lasts only for the iteration that uses it and
        // ends when the loop body exits.
        std::optional<StillSwitch> still;
        if (viaStill)
            still.emplace();
        else
            reduce->setOn(true);
        QWidget window;
        // The window renders for grab() without appearing on screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        auto* header = new OnboardingHeader(OnboardingPage::welcome, "Windows in a row, not a pile",
                                            QString("Lattimo keeps your windows side by side."), 34);
        layout->addWidget(header);
        window.resize(600, 200);
        window.show();
        EXPECT_EQ(header->subtitle()->graphicsEffect(), nullptr);
        EXPECT_EQ(header->eyebrow()->graphicsEffect(), nullptr);
        EXPECT_FALSE(header->title()->isAnimating());
        const QImage first = window.grab().toImage();
        QTest::qWait(1500);
        // Two grabs 1.5 s apart must be identical, which shows that no part of the header is still
        // moving.
        EXPECT_EQ(window.grab().toImage(), first) << (viaStill ? "still switch" : "reduce motion");
        // Reduce motion is switched off again, so the still-mode iteration tests still mode on its
        // own.
        reduce->setOn(false);
    }
}

TEST(OnboardingHeader, PlaysItsEntranceAndSettles)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new OnboardingHeader(OnboardingPage::welcome, "Windows in a row", QString("Side by side."), 34);
    layout->addWidget(header);
    latWindowBackground(&window);
    window.resize(600, 200);
    QElapsedTimer clock;
    window.show();
    clock.start();
    EXPECT_TRUE(header->title()->isAnimating());
    // A frame in the middle of the words' entrance, to look at.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 350; }));
    // The artifact is saved only if the words are still mid-entrance at 350 ms.
    if (header->title()->isAnimating())
        kit::saveArtifact(window.grab().toImage(), "onboarding-header-entering.png");
    // The header counts as settled once the title has stopped animating and the subtitle's
    // entrance effect is gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !header->title()->isAnimating() && !header->subtitle()->graphicsEffect(); }, 10000));

    // One settled frame is saved under each of the light and dark appearances.
    for (bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        kit::saveArtifact(window.grab().toImage(), QString("onboarding-header-%1.png").arg(dark ? "dark" : "light"));
    }
}
