// The onboarding window from the keyboard and to a screen reader: Return is Next (or "Start
// tiling") whatever has the focus, the focus lands on the primary action when the window opens
// and after each page change, described by the page's title, Tab follows what the eye sees,
// "Skip" hands the focus to the next page, and the window reads as a window.

#include "Kit/LatPillButton.h"
#include "Onboarding/AccessibilityPage.h"
#include "Onboarding/DonePage.h"
#include "Onboarding/DoneRecap.h"
#include "Onboarding/DoneRecapCell.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingCheckbox.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMockAppRow.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingTrafficLights.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindow.h"
#include "Onboarding/OnboardingWindowPanel.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeStateMark.h"
#include "Onboarding/PracticeSwap.h"
#include "Onboarding/ShortcutsChecklist.h"
#include "Onboarding/ShortcutsChecklistRow.h"
#include "Onboarding/ShortcutsHero.h"
#include "Onboarding/ShortcutsPage.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeKeyMonitor.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatAccessibleEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Keys : ::testing::Test
{
    // Still: the practice page then starts no engine from a GUI test.
    Keys() { OnboardingMotion::setStatic(true); }
    ~Keys() override { OnboardingMotion::setStatic(false); }

    LatScopedFake<LatAccessibilityService, FakeAccessibility> access{true};
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    std::unique_ptr<OnboardingView> view;

    ::testing::AssertionResult open(OnboardingPage page)
    {
        view = std::make_unique<OnboardingView>(page);
        view->show();
        view->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == view.get(); }, 5000))
            return ::testing::AssertionFailure() << "the view never became active";
        return ::testing::AssertionSuccess();
    }

    bool waitFor(OnboardingPage page)
    {
        return QTest::qWaitFor([&] { return view->page() == page && !view->pageArea()->isSliding(); }, 5000);
    }

    QString title() const { return view->pageWidget()->findChild<OnboardingHeader*>()->title()->text(); }

    QList<QWidget*> pageControls() const
    {
        QList<QWidget*> controls;
        for (QWidget* stop : view->tabStops()) {
            if (view->pageArea()->isAncestorOf(stop))
                controls.append(stop);
        }
        return controls;
    }
};

// What a screen reader hears of the focused element.
struct Heard
{
    QAccessible::Role role;
    QString name;
    QString description;
    bool focused;
};

Heard heardAt(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    if (!a)
        return {QAccessible::NoRole, {}, {}, false};
    return {a->role(), a->text(QAccessible::Name), a->text(QAccessible::Description), bool(a->state().focused)};
}

} // namespace

// Return from every page, with the focus on a segment (Qt's first pick once), on Back and on
// one of the page's own controls: Next, or "Start tiling" on the last page; never the focused
// button's own click.
TEST_F(Keys, ReturnIsNextWhateverHasTheFocus)
{
    enum class Holder { segment, back, pageControl };
    const std::pair<Holder, const char*> holders[]
        = {{Holder::segment, "segment"}, {Holder::back, "Back"}, {Holder::pageControl, "page control"}};
    for (OnboardingPage page : OnboardingPages::all()) {
        for (const auto& [holder, what] : holders) {
            SCOPED_TRACE(OnboardingFlow::progressTitle(page).toStdString() + ", focus on " + what);
            ASSERT_TRUE(open(page));
            QWidget* target = nullptr;
            switch (holder) {
            // A segment that would go somewhere else than Next if it took the key.
            case Holder::segment:
                target
                    = view->segment(page == OnboardingPage::welcome ? OnboardingPage::done : OnboardingPage::welcome);
                break;
            case Holder::back: target = view->backButton()->isVisible() ? view->backButton() : nullptr; break;
            case Holder::pageControl: target = pageControls().value(0); break;
            }
            if (!target)
                continue; // Welcome has no Back and no controls of its own.
            target->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(target->hasFocus());

            if (page == OnboardingPage::done) {
                // The finish itself (engine, login item) is the integration tests'; here its
                // button is held so the press is counted.
                auto* done = qobject_cast<DonePage*>(view->pageWidget());
                ASSERT_TRUE(done);
                QObject::disconnect(done->startButton(), &QAbstractButton::clicked, nullptr, nullptr);
                int starts = 0;
                QObject::connect(done->startButton(), &QAbstractButton::clicked, [&] { ++starts; });
                QTest::keyClick(target, Qt::Key_Return);
                QCoreApplication::processEvents();
                EXPECT_EQ(starts, 1);
                EXPECT_EQ(view->page(), OnboardingPage::done);
                continue;
            }
            const OnboardingPage following = *OnboardingPages::fromRaw(int(page) + 1);
            QTest::keyClick(target, Qt::Key_Return);
            ASSERT_TRUE(waitFor(following));
            QCoreApplication::processEvents();
            EXPECT_EQ(view->page(), following) << "a second change followed";
            EXPECT_TRUE(view->isForward());
        }
    }
}

TEST_F(Keys, KeypadEnterIsReturnAndSpacePressesTheFocusedButton)
{
    ASSERT_TRUE(open(OnboardingPage::style));
    view->segment(OnboardingPage::welcome)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitFor(OnboardingPage::shortcuts));

    view->segment(OnboardingPage::howItWorks)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitFor(OnboardingPage::howItWorks));
    EXPECT_FALSE(view->isForward());

    view->backButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitFor(OnboardingPage::welcome));
}

// After each page change the focus is on the page's primary action, and a screen reader reads
// it with the page's title as its description.
TEST_F(Keys, EachPageChangeFocusesThePrimaryActionDescribedByTheTitle)
{
    ASSERT_TRUE(open(OnboardingPage::welcome));
    struct Step
    {
        OnboardingPage page;
        const char* name;
    };
    const Step steps[] = {
        {OnboardingPage::welcome, "Get started"}, {OnboardingPage::howItWorks, "Next"},
        {OnboardingPage::accessibility, "Next"},  {OnboardingPage::setupCheck, "Next"},
        {OnboardingPage::style, "Next"},          {OnboardingPage::shortcuts, "Continue"},
        {OnboardingPage::done, "Start tiling"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(OnboardingFlow::progressTitle(step.page).toStdString());
        ASSERT_TRUE(waitFor(step.page));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus, view->primaryAction());
        const Heard heard = heardAt(focus);
        EXPECT_EQ(heard.role, QAccessible::Button);
        EXPECT_EQ(heard.name, step.name);
        EXPECT_EQ(heard.description, title());
        EXPECT_FALSE(title().isEmpty());
        EXPECT_TRUE(heard.focused);
        if (step.page != OnboardingPage::done)
            QTest::keyClick(focus, Qt::Key_Return);
    }
    // Back from the last page: Next again, its description the practice page's title.
    view->backButton()->click();
    ASSERT_TRUE(waitFor(OnboardingPage::shortcuts));
    EXPECT_EQ(QApplication::focusWidget(), view->nextButton());
    EXPECT_EQ(heardAt(view->nextButton()).description, title());
}

TEST_F(Keys, WithoutAccessGrantAccessIsThePrimaryActionAndReturnWaits)
{
    access->trusted = false;
    ASSERT_TRUE(open(OnboardingPage::accessibility));
    auto* page = qobject_cast<AccessibilityOnboardingPage*>(view->pageWidget());
    ASSERT_TRUE(page);
    EXPECT_EQ(QApplication::focusWidget(), page->grantButton());
    const Heard heard = heardAt(page->grantButton());
    EXPECT_EQ(heard.name, "Grant Access");
    EXPECT_EQ(heard.description, title());
    EXPECT_TRUE(heardAt(view->nextButton()).description.isEmpty());

    // Return passes neither a disabled Next nor to the focused button.
    view->segment(OnboardingPage::welcome)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->page(), OnboardingPage::accessibility);
}

// Tab reads the page's own controls first, then the bottom bar left to right; Shift+Tab the
// other way round.
TEST_F(Keys, TabFollowsWhatTheEyeSees)
{
    ASSERT_TRUE(open(OnboardingPage::style));
    const QList<QWidget*> controls = pageControls();
    ASSERT_GE(controls.size(), 3) << "the style page's cards and chips";
    QList<QWidget*> expected = controls;
    for (OnboardingPage p : OnboardingPages::all())
        expected.append(view->segment(p));
    expected << view->backButton() << view->nextButton();
    EXPECT_EQ(view->tabStops(), expected);

    // From Next (where the page starts) one Tab reaches "½ width", the first control.
    ASSERT_EQ(QApplication::focusWidget(), view->nextButton());
    QList<QWidget*> walked;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QApplication::focusWidget());
    }
    EXPECT_EQ(walked.first(), controls.first());
    EXPECT_EQ(heardAt(walked.first()).name, "Half width");
    EXPECT_EQ(walked.last(), view->nextButton());
    EXPECT_EQ(walked.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view->backButton());
    controls.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view->nextButton());
}

// Tab through the progress: each segment reads "<title>, page N of 7" and nothing more (its
// tooltip, the title again, is no description), except the page shown's, which is selected and
// says "Current page". A page change moves the selection, and tells a reader so.
TEST_F(Keys, TheCurrentSegmentSaysItIsTheCurrentPage)
{
    ASSERT_TRUE(open(OnboardingPage::style));
    LatAccessibleEvents events;
    view->segment(OnboardingPage::welcome)->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < OnboardingPages::all().size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view->segment(OnboardingPage::done));
    EXPECT_EQ(events.focusReads(), (QStringList{
                                       "Welcome, page 1 of 7",
                                       "How it works, page 2 of 7",
                                       "Accessibility, page 3 of 7",
                                       "Mac setup check, page 4 of 7",
                                       "Pick your style, page 5 of 7 | Current page",
                                       "Learn 5 shortcuts, page 6 of 7",
                                       "Done, page 7 of 7",
                                   }));
    for (OnboardingPage page : OnboardingPages::all()) {
        SCOPED_TRACE(OnboardingFlow::progressTitle(page).toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view->segment(page));
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_TRUE(a->state().selectable);
        EXPECT_EQ(bool(a->state().selected), page == OnboardingPage::style);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // Space on "Learn 5 shortcuts": that page is shown and its segment is now the current one.
    events.clear();
    view->segment(OnboardingPage::shortcuts)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitFor(OnboardingPage::shortcuts));
    QStringList selectionChanges;
    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::StateChanged)) {
        if (e.role == QAccessible::Button && e.name.contains(", page "))
            selectionChanges << e.name + (e.description.isEmpty() ? QString() : " | " + e.description);
    }
    EXPECT_EQ(selectionChanges,
              (QStringList{"Pick your style, page 5 of 7", "Learn 5 shortcuts, page 6 of 7 | Current page"}));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(view->segment(OnboardingPage::shortcuts))->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(view->segment(OnboardingPage::style))->state().selected);
}

TEST_F(Keys, SkipHandsTheFocusToTheNextPage)
{
    ASSERT_TRUE(open(OnboardingPage::shortcuts));
    auto* practice = qobject_cast<ShortcutsPage*>(view->pageWidget());
    ASSERT_TRUE(practice && practice->hero()->skipButton());
    practice->hero()->skipButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(practice->hero()->skipButton(), Qt::Key_Space);
    ASSERT_TRUE(waitFor(OnboardingPage::done));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(view->pageArea()->isAncestorOf(focus)) << "on the new page";
    EXPECT_TRUE(focus->isVisible());
    EXPECT_EQ(focus, qobject_cast<DonePage*>(view->pageWidget())->startButton());
    EXPECT_EQ(heardAt(focus).name, "Start tiling");
}

// Practising with the focus on "Skip": each new move is announced; the last one takes "Skip"
// away, so the focus goes to Continue, which reads the page's new title, and no announcement
// cuts that short. With the focus on Continue all along, the last move is announced too.
TEST_F(Keys, TheLastMoveOnSkipHandsTheFocusToContinue)
{
    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
    const auto key = [](int qtKey, quint32 modifiers) {
        LatKeyDown down;
        down.qtKey = qtKey;
        down.modifiers = modifiers | LatKeyDown::control | LatKeyDown::option;
        return down;
    };
    const LatKeyDown moves[] = {key(Qt::Key_Right, 0), key(Qt::Key_Right, LatKeyDown::shift), key(Qt::Key_R, 0),
                                key(Qt::Key_F, 0), key(Qt::Key_C, 0)};
    for (const bool onSkip : {true, false}) {
        SCOPED_TRACE(onSkip ? "focus on Skip" : "focus on Continue");
        ASSERT_TRUE(open(OnboardingPage::shortcuts));
        auto* practice = qobject_cast<ShortcutsPage*>(view->pageWidget());
        ASSERT_TRUE(practice && practice->hero()->skipButton());
        if (onSkip)
            practice->hero()->skipButton()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(),
                  onSkip ? static_cast<QWidget*>(practice->hero()->skipButton()) : view->nextButton());
        practice->trainer()->start(LatSettings::ModKey::ctrlAlt);
        LatAccessibleEvents events;
        for (const LatKeyDown& move : moves) {
            const int before = practice->trainer()->pressCount();
            ASSERT_TRUE(monitors->pressLocal(move));
            ASSERT_TRUE(QTest::qWaitFor([&] { return practice->trainer()->pressCount() == before + 1; }));
        }
        ASSERT_TRUE(practice->isAllDone());
        EXPECT_EQ(events.announcements().size(), onSkip ? 4 : 5);
        const QString last = onSkip ? "Fill the screen done, 4 of 5. Next: Bring it to the centre."
                                    : "Bring it to the centre done, 5 of 5. All five, nicely done.";
        EXPECT_EQ(events.announcements().last(), last);
        EXPECT_EQ(QApplication::focusWidget(), view->nextButton());
        EXPECT_EQ(events.focusReads(), onSkip ? QStringList{"Continue | You've got the moves."} : QStringList{});
        // The hero's all-done message replaces Skip; the focus stays where it is.
        ASSERT_TRUE(QTest::qWaitFor([&] { return practice->hero()->showsAllDone(); }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), view->nextButton());
    }
}

// The window itself: a window to a screen reader, named by its title, and the focus on its
// primary action at each opening (not on the first segment).
TEST(OnboardingWindowKeys, AWindowNamedByItsTitleOpeningOnItsPrimaryAction)
{
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access(true);
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    OnboardingMotion::setStatic(true);
    auto window = std::make_unique<OnboardingWindow>();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(a->text(QAccessible::Name), "Welcome to Lattimo");

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening ? "opened again" : "first opening");
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 5000));
        ASSERT_TRUE(window->view());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->view()->nextButton(); }, 3000));
        const Heard heard = heardAt(QApplication::focusWidget());
        EXPECT_EQ(heard.name, "Get started");
        EXPECT_EQ(heard.description, "Your windows, neatly in a row.");
        // Return goes on, not back to Welcome through a focused segment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return window->view()->page() == OnboardingPage::howItWorks && !window->view()->pageArea()->isSliding();
            },
            5000));
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 3000));
    }
    OnboardingMotion::setStatic(false);
}
