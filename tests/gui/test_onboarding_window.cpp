// The onboarding window and its flow: the bars, going from page to page, the slide, Return,
// and a fresh view at each opening.

#include "Core/Design/LatTheme.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindow.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture shared by the TEST_F cases. For its lifetime it makes entrances still, grants
// accessibility through a fake, and installs a reduce-motion fake that a test can switch. It also
// holds the view that each test opens.
struct Flow : ::testing::Test
{
    // Still: entrances are not what these tests look at, and the practice page then starts no
    // engine from a GUI test.
    Flow() { OnboardingMotion::setStatic(true); }
    // Turns the still switch back off so later tests in the same process get entrances again; the
    // constructor and destructor pair up per test.
    ~Flow() override { OnboardingMotion::setStatic(false); }

    // Starts trusted so Next is enabled on the accessibility page; a test sets trusted to false
    // before calling open to see Next waiting.
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access{true};
    // Left at the fake's default; the slide test turns reduce motion on partway through with
    // setOn.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    // Owned here, so each view is destroyed with the fixture; calling open again replaces it.
    std::unique_ptr<OnboardingView> view;

    // Builds a view that starts on the given page and shows it. An ASSERT inside this void helper
    // returns only from the helper, so the calling test carries on after a failure.
    void open(OnboardingPage page = OnboardingPage::welcome)
    {
        view = std::make_unique<OnboardingView>(page);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    bool waitFor(OnboardingPage page)
    {
        // Waits for the page to match and for the slide to be over, so callers act only on a
        // settled page. It returns false after 5 seconds so callers can ASSERT on it.
        return QTest::qWaitFor([&] { return view->page() == page && !view->pageArea()->isSliding(); }, 5000);
    }
};

} // namespace

TEST_F(Flow, NextWalksThePagesWithTheirLabelsAndBackReturns)
{
    open();
    // Each row gives the page expected, the label Next carries there, and whether Back shows.
    struct Step
    {
        OnboardingPage page;
        const char* next; // empty: no Next
        bool back;
    };
    const Step steps[] = {
        {OnboardingPage::welcome, "Get started", false},
        {OnboardingPage::howItWorks, "Next", true},
        {OnboardingPage::accessibility, "Next", true},
        {OnboardingPage::setupCheck, "Next", true},
        {OnboardingPage::style, "Next", true},
        {OnboardingPage::shortcuts, "Continue", true},
        {OnboardingPage::done, "", true},
    };
    // Advances by clicking Next. The last row's empty label stops the clicking, so the walk ends
    // on done.
    for (const Step& step : steps) {
        SCOPED_TRACE(OnboardingFlow::progressTitle(step.page).toStdString());
        ASSERT_TRUE(waitFor(step.page));
        // Back and Next fade in and out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // `*step.next != 0` is true for any non-empty label, so an empty label means Next
                // must be hidden.
                return view->backButton()->isVisible() == step.back
                       && view->nextButton()->isVisible() == (*step.next != 0);
            },
            3000));
        if (*step.next) {
            EXPECT_EQ(view->nextButton()->text(), step.next);
            view->nextButton()->click();
        }
    }
    // isVisibleTo is checked against the view, so this tests the button itself and not whether the
    // window is shown.
    EXPECT_FALSE(view->setUpLaterButton()->isVisibleTo(view.get()));
    view->backButton()->click();
    ASSERT_TRUE(waitFor(OnboardingPage::shortcuts));
    // Back from done lands on shortcuts and flips the direction to backward.
    EXPECT_FALSE(view->isForward());
}

TEST_F(Flow, SegmentsJumpEitherWayAndTheCurrentPageIsANoOp)
{
    open();
    // Counts pageChanged across the three phases below: 0, then 1, then 2.
    QSignalSpy changes(view.get(), &OnboardingView::pageChanged);
    view->segment(OnboardingPage::welcome)->click();
    // Lets anything queued run, so a count of 0 shows that clicking the current page queued no
    // change.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(view->isForward()) << "the current page changes no direction";

    // The direction is set at the click, while the page itself switches on a later turn.
    view->segment(OnboardingPage::done)->click();
    EXPECT_TRUE(view->isForward());
    EXPECT_EQ(view->page(), OnboardingPage::welcome) << "the page changes on the next turn";
    ASSERT_TRUE(waitFor(OnboardingPage::done));
    EXPECT_EQ(changes.count(), 1);

    // Two clicks before the change lands queue two changes; the second finds the page there.
    view->segment(OnboardingPage::welcome)->click();
    view->segment(OnboardingPage::welcome)->click();
    EXPECT_FALSE(view->isForward());
    ASSERT_TRUE(waitFor(OnboardingPage::welcome));
    // Drains the second queued change; it finds welcome already current and emits nothing, so the
    // count stays 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Flow, SegmentsSpeakTheirPageAndShowWhereTheUserIs)
{
    kit::Appearance light(false);
    // Opened on style so that pages before, at and after the current one each have a segment to
    // check.
    open(OnboardingPage::style);
    const char* names[] = {"Welcome, page 1 of 7",
                           "How it works, page 2 of 7",
                           "Accessibility, page 3 of 7",
                           "Mac setup check, page 4 of 7",
                           "Pick your style, page 5 of 7",
                           "Learn 5 shortcuts, page 6 of 7",
                           "Done, page 7 of 7"};
    // names is indexed by int(page), which matches only if all() yields the pages in enum order 0
    // to 6.
    for (OnboardingPage page : OnboardingPages::all()) {
        OnboardingSegment* segment = view->segment(page);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(segment);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), names[int(page)]);
        EXPECT_EQ(segment->toolTip(), OnboardingFlow::progressTitle(page));
        // Expected colour by position: the current page gets accent, earlier pages get ink at 0.55
        // alpha, and later pages get line.
        const QColor expected = page == OnboardingPage::style ? LatTheme::accent.resolve()
                                : int(page) < int(OnboardingPage::style)
                                    ? QColor::fromRgbF(LatTheme::ink.resolve().redF(), LatTheme::ink.resolve().greenF(),
                                                       LatTheme::ink.resolve().blueF(), 0.55f)
                                    : LatTheme::line.resolve();
        EXPECT_TRUE(kit::sameColor(segment->color(), expected)) << names[int(page)];
        EXPECT_EQ(segment->capsuleWidth(), page == OnboardingPage::style ? 26 : 14);
    }
}

TEST_F(Flow, WithoutAccessNextWaitsAndSetUpLaterSkips)
{
    // Set before open so the view is built with access missing.
    access->trusted = false;
    open(OnboardingPage::accessibility);
    EXPECT_TRUE(view->isNextDisabled());
    EXPECT_FALSE(view->nextButton()->isEnabled());
    EXPECT_TRUE(view->setUpLaterButton()->isVisible());
    // Return doesn't pass a disabled Next.
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Runs any queued change, so staying on accessibility shows that Return started none.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->page(), OnboardingPage::accessibility);

    view->setUpLaterButton()->click();
    ASSERT_TRUE(waitFor(OnboardingPage::setupCheck));
    EXPECT_FALSE(view->isNextDisabled());
    // Set up later fades out, so the test waits instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->setUpLaterButton()->isVisible(); }, 3000));
}

TEST_F(Flow, ReturnIsNext)
{
    open();
    // Two Returns go from welcome to howItWorks to accessibility; access is trusted, so Next isn't
    // held there.
    for (OnboardingPage page : {OnboardingPage::howItWorks, OnboardingPage::accessibility}) {
        QTest::keyClick(view.get(), Qt::Key_Return);
        ASSERT_TRUE(waitFor(page));
    }
    // Keypad Enter, which carries KeypadModifier, also counts as Next.
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitFor(OnboardingPage::setupCheck));
}

TEST_F(Flow, PagesSlideInFromTheSideOfTravelOrFadeUnderReduceMotion)
{
    open();
    view->segment(OnboardingPage::style)->click();
    // Waits for the slide to start so that x is read partway through it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pageArea()->isSliding(); }, 3000));
    // Early in the slide the arriving page stands to the right of its place.
    const int rest = OnboardingPageArea::padding.left();
    EXPECT_GT(view->pageWidget()->x(), rest);
    ASSERT_TRUE(waitFor(OnboardingPage::style));
    EXPECT_EQ(view->pageWidget()->x(), rest);

    view->segment(OnboardingPage::welcome)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pageArea()->isSliding(); }, 3000));
    EXPECT_LT(view->pageWidget()->x(), rest) << "backward: from the left";
    ASSERT_TRUE(waitFor(OnboardingPage::welcome));

    // Switched on live, so the next change must fade in place instead of sliding.
    reduce->setOn(true);
    view->segment(OnboardingPage::howItWorks)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pageArea()->isSliding(); }, 3000));
    EXPECT_EQ(view->pageWidget()->x(), rest) << "a fade, no slide";
    ASSERT_TRUE(waitFor(OnboardingPage::howItWorks));
}

// A plain test with its own fakes because it builds the whole window. It doesn't make motion
// still, so real slides run.
TEST(OnboardingWindow, OpensFreshCentredAndFixedAndSurvivesClosingMidSlide)
{
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access(true);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    auto window = std::make_unique<OnboardingWindow>();
    EXPECT_EQ(window->windowTitle(), "Welcome to Lattimo");
    EXPECT_EQ(window->minimumSize(), QSize(720, 520));
    EXPECT_EQ(window->maximumSize(), QSize(720, 520));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->view());
    EXPECT_EQ(window->view()->page(), OnboardingPage::welcome);

    // Leave it on another page, close it mid-slide, open it again: a fresh flow from the start.
    window->view()->segment(OnboardingPage::style)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->view()->pageArea()->isSliding(); }, 3000));
    // Closing drops the view at once, even partway through a slide.
    window->close();
    EXPECT_EQ(window->view(), nullptr);
    // The short wait lets events left over from the interrupted slide run against the closed
    // window.
    QTest::qWait(50);
    window->show();
    // Showing again builds a new view that starts on welcome.
    ASSERT_TRUE(window->view());
    EXPECT_EQ(window->view()->page(), OnboardingPage::welcome);

    // A change queued for the next turn, then the window gone.
    window->view()->segment(OnboardingPage::done)->click();
    // Destroys the window while a change is still queued; the wait then lets that queued change
    // run with the window gone.
    window.reset();
    QTest::qWait(50);
}

TEST_F(Flow, PicturesOfTheFrameInBothAppearances)
{
    open(OnboardingPage::howItWorks);
    ASSERT_TRUE(waitFor(OnboardingPage::howItWorks));
    for (bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        // Lets the new appearance repaint before the grab.
        QCoreApplication::processEvents();
        kit::saveArtifact(view->grab().toImage(), QString("onboarding-frame-%1.png").arg(dark ? "dark" : "light"));
        // Checks at the fixed 720 by 520 size that no widget is cut off or overlapping in either
        // appearance.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*view, {720, 520})) << (dark ? "dark" : "light");
    }
}
