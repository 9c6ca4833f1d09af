// The Accessibility onboarding page built alone over fakes of the permission, the haptics and
// the settings links: the two forms, the once-a-second look, the grant while shown and its
// late call, leaving early, revocation, the buttons, reduce motion, the fit in the page's
// frame, the accessible tree and pictures.

#include "Kit/LatEyebrow.h"
#include "Kit/LatLabel.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatSurface.h"
#include "Onboarding/AccessibilityPage.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingMockAppRow.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingTrafficLights.h"
#include "Onboarding/OnboardingView.h"
#include "Onboarding/OnboardingWindowPanel.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeHaptics.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "Platform/fake/LatScopedFake.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString waiting = QString::fromUtf8("Waiting for permission…");
const QString turnOn
    = QStringLiteral("Turn on Lattimo in the list. If it's already there, switch it off and on again.");
const QString notGrantedTitle = QStringLiteral("Let Lattimo arrange your windows.");
const QString grantedTitle = QStringLiteral("You're good to go.");

// Every visible piece of `page` lies inside it (the dots' pulse rings may spread further).
::testing::AssertionResult nothingCutOff(QWidget* page)
{
    // The page's own rectangle is the room; each child's box is mapped into page coordinates, so
    // nested widgets are measured against the same frame.
    const QRect room = page->rect();
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // isVisibleTo is judged relative to the page, so hidden form parts are skipped even while
        // the window itself is hidden; any class whose name contains "Ring" is let through.
        if (!child->isVisibleTo(page) || QString(child->metaObject()->className()).contains(QLatin1String("Ring")))
            continue;
        const QRect box(child->mapTo(page, QPoint(0, 0)), child->size());
        // The whole box must lie inside, so one pixel past an edge fails; the first offender is
        // reported with its class, accessible name and geometry.
        if (!room.contains(box))
            return ::testing::AssertionFailure()
                   << child->metaObject()->className() << " " << qPrintable(child->accessibleName()) << " at "
                   << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " is cut off";
    }
    return ::testing::AssertionSuccess();
}

// Members are destroyed in reverse order, so the window, and the page it owns, go before the fakes
// they read are removed.
struct AccessPage : ::testing::Test
{
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access{false};
    LatScopedFake<LatHapticService, FakeHaptics> haptics;
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;

    // Read and written by the page through the two lambdas passed in build(), so the tests see
    // what the page tells the flow.
    bool granted = false; // the flow's flag
    int calls = 0;        // calls of onGrantedWhileVisible
    QWidget window;
    // A QPointer turns null when the page is deleted, either by `delete page` or by the window
    // destroying its child, so a later `delete page` on it does nothing.
    QPointer<AccessibilityOnboardingPage> page;

    AccessPage()
    {
        // The page frame's size; FitsThePageFrameAndLooksRight expects the page to be given
        // exactly 640 by 393.
        window.resize(640, 393);
        latWindowBackground(&window);
        // Zero margins give the page the whole window, so the page's size equals the window's.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        // The page gets the frame's room, as in the window, whatever its own minimum asks.
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }

    void build()
    {
        // Each build makes a fresh page; `calls` counts how often its callback fires, which is how
        // the tests see the delayed call.
        page = new AccessibilityOnboardingPage({[this] { return granted; }, [this](bool g) { granted = g; }},
                                               [this] { ++calls; });
        // Adding it to the layout makes the window its parent, so the window owns it.
        window.layout()->addWidget(page);
    }
    void open()
    {
        // The page reads the permission when it is shown, so the checks that follow open() already
        // see that first read.
        build();
        window.show();
        // A failed ASSERT here returns only from open(), but gtest still marks the test failed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString title() const { return page->header()->title()->text(); }
    // The first of the mock app rows; KeyboardAndScreenReader expects the rows' values as Off,
    // Off, On before any grant, so this is the one row that follows the permission.
    OnboardingMockAppRow* lattimo() const { return page->appRows().first(); }
    // Waits for `looks` more ticks of the page's poll: time that a late call or a second
    // haptic would have used.
    bool waitForLooks(int looks)
    {
        // pollTimer() is read-only, and QSignalSpy needs a non-const sender; the spy counts only
        // timeouts from its making on.
        QSignalSpy ticks(const_cast<QTimer*>(&page->pollTimer()), &QTimer::timeout);
        // A second per look plus four seconds of slack: waiting for 2 looks allows 6000 ms.
        return QTest::qWaitFor([&] { return ticks.count() >= looks; }, 1000 * looks + 4000);
    }
};

} // namespace

TEST_F(AccessPage, ShowingReadsThePermissionQuietly)
{
    struct Case
    {
        const char* what;
        bool trusted;
        bool flagBefore;
    };
    const Case cases[] = {
        {"not trusted, the flag stale", false, true},
        {"trusted on arrival", true, false},
        {"trusted, the flag knew", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        access->trusted = c.trusted;
        granted = c.flagBefore;
        calls = 0;
        // Counters are reset per case, as the fixture lives across the loop.
        haptics->levelChanges = 0;
        // On the first pass the pointer is null and this does nothing; later it removes the
        // previous case's page before a new one is built.
        delete page;
        open();

        // Showing writes the flag from the read, so a stale true is cleared and a missing true is
        // set.
        EXPECT_EQ(granted, c.trusted);
        EXPECT_EQ(page->isGranted(), c.trusted);
        EXPECT_EQ(title(), c.trusted ? grantedTitle : notGrantedTitle);
        EXPECT_EQ(page->header()->title()->text(), title());
        EXPECT_EQ(page->grantedForm()->isVisible(), c.trusted);
        EXPECT_EQ(page->pendingForm()->isVisible(), !c.trusted);
        // The status line is the waiting text whatever the permission, since no grant was
        // requested.
        EXPECT_EQ(page->statusLine()->text(), waiting);
        EXPECT_EQ(lattimo()->isOn(), c.trusted);
        EXPECT_EQ(lattimo()->knobPosition(), c.trusted ? 1 : 0);
        EXPECT_FALSE(page->isFading());

        // Looked at once a second while shown.
        EXPECT_TRUE(page->pollTimer().isActive());
        EXPECT_EQ(page->pollTimer().interval(), AccessibilityOnboardingPage::pollInterval.count());
        EXPECT_EQ(page->pollTimer().timerType(), Qt::PreciseTimer);

        // Arriving is no grant: no haptic, and no call once its delay has long passed.
        ASSERT_TRUE(waitForLooks(2));
        EXPECT_EQ(haptics->levelChanges, 0);
        EXPECT_EQ(calls, 0);
        // Hiding stops the poll, and the next open() shows the window again, so the new page is
        // read on showing.
        window.hide();
    }
}

TEST_F(AccessPage, AGrantWhileShownChangesThePagePlaysOnceAndCallsBackLater)
{
    open();
    ASSERT_FALSE(granted);
    // Nothing calls poll() here; the page's own timer has to notice the change.
    access->setTrusted(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return title() == grantedTitle; }, 5000));
    EXPECT_TRUE(granted);
    EXPECT_TRUE(lattimo()->isOn());
    EXPECT_EQ(haptics->levelChanges, 1);
    EXPECT_EQ(calls, 0); // 1.6 s later, not at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    EXPECT_TRUE(page->grantedForm()->isVisible());
    EXPECT_FALSE(page->pendingForm()->isVisible());
    EXPECT_EQ(lattimo()->knobPosition(), 1);

    // Later looks that find the same permission do nothing more.
    ASSERT_TRUE(waitForLooks(2));
    EXPECT_EQ(haptics->levelChanges, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AccessPage, DeletingThePageBeforeTheCallEndsIt)
{
    open();
    access->trusted = true;
    // Called directly so the grant is seen at once instead of on the next tick.
    page->poll(); // the look that sees the grant
    ASSERT_TRUE(granted);
    ASSERT_EQ(haptics->levelChanges, 1);
    bool pastTheDelay = false;
    // Fires 400 ms after the pending call would have, giving the call time to land if deleting the
    // page did not stop it.
    QTimer::singleShot(AccessibilityOnboardingPage::grantedCallbackDelay.count() + 400, [&] { pastTheDelay = true; });
    delete page;
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastTheDelay; }, 10000));
    EXPECT_EQ(calls, 0);
}

TEST_F(AccessPage, ARevocationGoesBackQuietlyAndKeepsTheRequest)
{
    open();
    // Clicking grant marks the request and changes the status line; the revocation below must
    // leave both in place.
    page->grantButton()->click();
    ASSERT_EQ(page->statusLine()->text(), turnOn);
    access->setTrusted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 6000));
    ASSERT_EQ(haptics->levelChanges, 1);

    // The call has already fired once; the revocation must bring neither a second haptic nor
    // another call.
    access->setTrusted(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return title() == notGrantedTitle; }, 5000));
    EXPECT_FALSE(granted);
    EXPECT_FALSE(lattimo()->isOn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isFading(); }, 3000));
    EXPECT_TRUE(page->pendingForm()->isVisible());
    EXPECT_FALSE(page->grantedForm()->isVisible());
    EXPECT_TRUE(page->isRequested());
    EXPECT_EQ(page->statusLine()->text(), turnOn);
    ASSERT_TRUE(waitForLooks(2));
    EXPECT_EQ(haptics->levelChanges, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(AccessPage, TheButtonsPromptOpenThePaneAndOnlyGrantChangesTheLine)
{
    open();
    // The link must name the Accessibility list under Privacy in the system settings.
    const QUrl pane(AccessibilityOnboardingPage::settingsLink);
    ASSERT_EQ(pane.scheme(), "x-apple.systempreferences");
    ASSERT_EQ(pane.path(), "com.apple.preference.security");
    ASSERT_EQ(pane.query(), "Privacy_Accessibility");

    page->openSettingsButton()->click();
    // Opening the settings alone neither prompts nor marks a request.
    EXPECT_EQ(links->opened, QList<QUrl>{pane});
    EXPECT_EQ(access->prompts, 0);
    EXPECT_FALSE(page->isRequested());
    EXPECT_EQ(page->statusLine()->text(), waiting);

    page->grantButton()->click();
    // Grant opens the same pane again as well as prompting, so the list holds it twice.
    EXPECT_EQ(links->opened, (QList<QUrl>{pane, pane}));
    EXPECT_EQ(access->prompts, 1);
    EXPECT_TRUE(page->isRequested());
    EXPECT_EQ(page->statusLine()->text(), turnOn);
    // The prompt's answer is no grant: only a look changes the flag.
    EXPECT_FALSE(granted);
}

TEST_F(AccessPage, TheMockSwitchSlidesOrJumpsUnderReduceMotion)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "motion");
        // Set before the page is built, so the page starts with this setting.
        reduce->setOn(reduced);
        access->trusted = false;
        delete page;
        open();
        access->trusted = true;
        // The look that sees the grant starts the switch and the fade, or jumps to the end under
        // reduce motion.
        page->poll();
        EXPECT_TRUE(lattimo()->isOn());
        EXPECT_EQ(lattimo()->isSliding(), !reduced);
        EXPECT_EQ(page->isFading(), !reduced);
        if (reduced) {
            EXPECT_EQ(lattimo()->knobPosition(), 1);
            EXPECT_TRUE(page->grantedForm()->isVisible());
            EXPECT_FALSE(page->pendingForm()->isVisible());
        } else {
            EXPECT_LT(lattimo()->knobPosition(), 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !lattimo()->isSliding() && !page->isFading(); }, 3000));
            EXPECT_EQ(lattimo()->knobPosition(), 1);
            EXPECT_FALSE(page->pendingForm()->isVisible());
        }
        window.hide();
    }
}

TEST_F(AccessPage, HiddenItStopsLookingAndShownAgainItReadsAtOnce)
{
    open();
    window.hide();
    // Hidden, the page stops its poll, so the permission change below goes unread until it is
    // shown again.
    EXPECT_FALSE(page->pollTimer().isActive());
    access->setTrusted(true);
    EXPECT_FALSE(granted);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing reads at once, without waiting for a tick.
    EXPECT_TRUE(granted);
    EXPECT_EQ(title(), grantedTitle);
    EXPECT_TRUE(page->pollTimer().isActive());
    ASSERT_TRUE(waitForLooks(2));
    // A grant found on showing counts as arriving, not as a grant while shown: no haptic and no
    // call.
    EXPECT_EQ(haptics->levelChanges, 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(AccessPage, LeavingTheFlowsPageBeforeTheCallStaysWhereTheUserWent)
{
    // The full flow, opened on the accessibility page, so the delayed call drives real navigation.
    auto view = std::make_unique<OnboardingView>(OnboardingPage::accessibility);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Next stays disabled until the permission is granted.
    ASSERT_FALSE(view->nextButton()->isEnabled());
    access->setTrusted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->nextButton()->isEnabled(); }, 5000));
    bool pastTheDelay = false;
    QTimer::singleShot(AccessibilityOnboardingPage::grantedCallbackDelay.count() + 400, [&] { pastTheDelay = true; });
    // Going back before the delay has passed; the late call must not carry the user forward again.
    view->backButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastTheDelay; }, 10000));
    EXPECT_EQ(view->page(), OnboardingPage::howItWorks);

    // Staying, the flow moves on by itself.
    access->trusted = false;
    // Replacing the pointer destroys the previous view; this one starts untrusted.
    view = std::make_unique<OnboardingView>(OnboardingPage::accessibility);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    access->setTrusted(true);
    // Eight seconds cover a poll tick and the delay before the call that moves the flow on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->page() == OnboardingPage::setupCheck; }, 8000));
}

TEST_F(AccessPage, KeyboardAndScreenReader)
{
    open();
    // Focus starts on the first tab stop, which must be the grant button.
    ASSERT_TRUE(kit::focusFirstTabStop(window));
    EXPECT_EQ(QApplication::focusWidget(), page->grantButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(access->prompts, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->openSettingsButton());
    // The grant press above opened the pane once and this Return opens it again, hence two.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(links->opened.size(), 2);

    struct Expected
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const Expected expected[] = {
        {page->header()->title(), QAccessible::Heading, notGrantedTitle},
        {page->grantButton(), QAccessible::Button, "Grant Access"},
        {page->openSettingsButton(), QAccessible::Button, "Open System Settings"},
        {page->settingsMock(), QAccessible::Grouping, "Privacy & Security"},
        {lattimo(), QAccessible::StaticText, "Lattimo"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.widget);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), e.role);
        EXPECT_EQ(iface->text(QAccessible::Name), e.name);
    }
    // The rows read as Off, Off, On: Lattimo, the first, is still off before the grant.
    const QStringList values{"Off", "Off", "On"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(page->appRows()[i])->text(QAccessible::Value), values[i]);
}

TEST_F(AccessPage, FitsThePageFrameAndLooksRight)
{
    // Motion is frozen so the rendered pictures do not catch a fade or a slide midway.
    OnboardingMotion::setStatic(true);
    for (const bool dark : {false, true}) {
        kit::Appearance appearance(dark);
        for (const bool trusted : {false, true}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + (trusted ? ", granted" : ", waiting"));
            access->trusted = trusted;
            delete page;
            open();
            // The layout's minimum for the frame's width must fit 393, or the frame would squeeze
            // the page.
            EXPECT_LE(page->layout()->totalMinimumHeightForWidth(640), 393);
            EXPECT_EQ(page->size(), QSize(640, 393));
            EXPECT_EQ(page->settingsMock()->height(), AccessibilityOnboardingPage::mockHeight);
            EXPECT_TRUE(nothingCutOff(page));
            // One picture per appearance and form, named so the four do not overwrite one another.
            if (!trusted)
                kit::saveArtifact(kit::render(window),
                                  QStringLiteral("onboarding-page-accessibility-%1.png").arg(dark ? "dark" : "light"));
            else
                kit::saveArtifact(
                    kit::render(window),
                    QStringLiteral("onboarding-page-accessibility-granted-%1.png").arg(dark ? "dark" : "light"));
            window.hide();
        }
    }
    // Motion is reset because it is shared by everything that runs after this test.
    OnboardingMotion::setStatic(false);
}

TEST_F(AccessPage, ATitleChangedAfterTheFirstShowingDoesNotBlurInAgain)
{
    // Read on arrival, the title is part of the page's entrance.
    access->trusted = true;
    open();
    ASSERT_EQ(title(), grantedTitle);
    // A title read on arrival still blurs in as part of the entrance.
    EXPECT_TRUE(page->header()->title()->isAnimating());

    // Changed later, the new words stand at once in the same header.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->header()->title()->isAnimating(); }, 5000));
    // A guarded pointer to the header, to tell whether a change of title builds a new header.
    QPointer<OnboardingHeader> before = page->header();
    access->trusted = false;
    page->poll();
    ASSERT_EQ(title(), notGrantedTitle);
    EXPECT_EQ(page->header(), before.data());
    EXPECT_FALSE(page->header()->title()->isAnimating());
    // No effect is left on the eyebrow, so nothing of the entrance plays again.
    EXPECT_EQ(page->header()->eyebrow()->graphicsEffect(), nullptr);
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(page->header()->title());
    EXPECT_EQ(heading->text(QAccessible::Name), notGrantedTitle);
}
