// The How it works page: captions and footers from the store, the advance every seven ticks,
// the bar, the user's pick, reduce motion, the tabs to keyboard and screen reader, and the page
// in its frame.

#include "Onboarding/FocusDemo.h"
#include "Onboarding/HowItWorksPage.h"
#include "Onboarding/HowItWorksTab.h"
#include "Onboarding/HowItWorksTabColumn.h"
#include "Onboarding/HowItWorksTabRule.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OpenWindowDemo.h"
#include "Onboarding/SwipeDemo.h"
#include "Onboarding/WorkspacesDemo.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "support/LatAccessibleEvents.h"
#include "test_onboarding_frame_support.h"
#include "test_settings_support.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using onboardingtest::PageFrame;
using Scene = HowItWorksPage::DemoScene;

namespace {

// The footer keycaps' legends in their order, for comparing with an expected list.
QStringList legends(const HowItWorksPage& page)
{
    QStringList result;
    for (const OnboardingKeycap* key : page.footerKeys())
        result.append(key->legend());
    return result;
}

// What the page shows of its active scene: the active tab alone has its caption and its bar,
// the demonstration is the scene's, and the footer is titled by it.
void expectShowsScene(const HowItWorksPage& page, Scene scene)
{
    // Checks what the page shows for one scene. Every other scene is checked to be inactive, so
    // exactly one tab, caption and bar belong to the active scene.
    EXPECT_EQ(page.scene(), scene);
    for (Scene each : HowItWorksPage::allScenes()) {
        EXPECT_EQ(page.tab(each)->isActive(), each == scene) << int(each);
        EXPECT_EQ(page.tab(each)->caption()->isVisibleTo(page.tab(each)), each == scene) << int(each);
        // An inactive rule has no fill at all, which is not the same as a fill of 0.
        EXPECT_EQ(page.rule(each)->fill().has_value(), each == scene) << int(each);
    }
    EXPECT_EQ(page.footerTitle()->text(), HowItWorksPage::title(scene));
    const QWidget* demo = page.demo();
    switch (scene) {
    case Scene::open: EXPECT_TRUE(qobject_cast<const OpenWindowDemo*>(demo)); break;
    case Scene::focus: EXPECT_TRUE(qobject_cast<const FocusDemo*>(demo)); break;
    case Scene::swipe: EXPECT_TRUE(qobject_cast<const SwipeDemo*>(demo)); break;
    case Scene::workspaces: EXPECT_TRUE(qobject_cast<const WorkspacesDemo*>(demo)); break;
    }
    // Counting all four demonstration types together proves that the one replaced was deleted, not
    // merely hidden.
    EXPECT_EQ(page.findChildren<OpenWindowDemo*>().size() + page.findChildren<FocusDemo*>().size()
                  + page.findChildren<SwipeDemo*>().size() + page.findChildren<WorkspacesDemo*>().size(),
              1)
        << "the previous demonstration is gone";
}

// Presses 4 pixels in from the tab's top and right edges, a point inside the tab whatever its
// height.
void click(HowItWorksTab* tab) { QTest::mouseClick(tab, Qt::LeftButton, {}, QPoint(tab->width() - 4, 4)); }

} // namespace

// Scene order and wrap-around, and text that does not depend on the settings.
TEST(HowItWorksPage, ScenesRunInTabOrderAndWrap)
{
    EXPECT_EQ(HowItWorksPage::allScenes(), QList<Scene>({Scene::open, Scene::focus, Scene::swipe, Scene::workspaces}));
    for (Scene scene : HowItWorksPage::allScenes())
        EXPECT_EQ(HowItWorksPage::sceneFromRaw(int(scene)), scene);
    // Raw values outside the scenes, such as -1 and 4, give no scene.
    EXPECT_FALSE(HowItWorksPage::sceneFromRaw(-1));
    EXPECT_FALSE(HowItWorksPage::sceneFromRaw(4));
    EXPECT_EQ(HowItWorksPage::nextScene(Scene::swipe), Scene::workspaces);
    EXPECT_EQ(HowItWorksPage::nextScene(Scene::workspaces), Scene::open);
    EXPECT_EQ(HowItWorksPage::caption(Scene::open, "⌥"),
              "A new window joins the row next to the one you're using. The others keep their size.");
    EXPECT_EQ(HowItWorksPage::caption(Scene::swipe, "⌥"),
              "Swipe on the trackpad, or scroll with a modifier held, to slide the row.");
    // The open scene's footer is a title with an empty key list.
    EXPECT_EQ(HowItWorksPage::footer(Scene::open, "⌥", 4), HowItWorksPage::Footer({"Open any app", {}}));
}

// Checks that captions, footer keys, footer text and the swipe demonstration follow the store's
// modifier and finger count. The page only reads the settings and never writes them back.
TEST(HowItWorksPage, CaptionsAndFootersFollowTheModifierSetAndFingersWithoutWriting)
{
    settingstest::StoreWatch watch;
    HowItWorksPage page(Scene::swipe);
    struct Case
    {
        LatSettings::ModKey modKey;
        qint64 fingers;
        const char* focusCaption;
        const char* workspacesCaption;
        QStringList focusKeys;
        QStringList workspacesKeys;
        const char* swipeFooter;
    };
    // Each case lists the modifier glyphs in order, followed by the arrows or by "1–9".
    const Case cases[] = {
        {LatSettings::ModKey::alt,
         3,
         "Hold ⌥ and press ← or → to move focus. The row slides just far enough.",
         "Need more room? Add more rows and jump between them with ⌥1–9.",
         {"⌥", "←", "→"},
         {"⌥", "1–9"},
         "3-finger swipe"},
        {LatSettings::ModKey::ctrlAlt,
         4,
         "Hold ⌃⌥ and press ← or → to move focus. The row slides just far enough.",
         "Need more room? Add more rows and jump between them with ⌃⌥1–9.",
         {"⌃", "⌥", "←", "→"},
         {"⌃", "⌥", "1–9"},
         "4-finger swipe"},
        {LatSettings::ModKey::cmdAlt,
         5,
         "Hold ⌘⌥ and press ← or → to move focus. The row slides just far enough.",
         "Need more room? Add more rows and jump between them with ⌘⌥1–9.",
         {"⌘", "⌥", "←", "→"},
         {"⌘", "⌥", "1–9"},
         "5-finger swipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipeFooter);
        // As the settings window would: the page follows at once and answers with nothing.
        const int before = watch.changes;
        settingstest::store().update([&](LatSettings& s) {
            s.modKey = c.modKey;
            s.swipeFingers = c.fingers;
        });
        // Exactly one change, the test's own. Any extra change would mean the page had written to
        // the store while following it.
        EXPECT_EQ(watch.changes, before + 1);
        EXPECT_EQ(page.tab(Scene::focus)->caption()->text(), c.focusCaption);
        EXPECT_EQ(page.tab(Scene::workspaces)->caption()->text(), c.workspacesCaption);
        ASSERT_TRUE(page.footerText());
        EXPECT_EQ(page.footerText()->text(), c.swipeFooter);
        // The swipe scene's footer is a line of text with no keys. The focus scene is the
        // opposite, as the checks below show.
        EXPECT_TRUE(page.footerKeys().isEmpty());
        EXPECT_EQ(qobject_cast<SwipeDemo*>(page.demo())->fingers(), c.fingers) << "three fingers draw three dots";

        page.select(Scene::focus);
        EXPECT_EQ(legends(page), c.focusKeys);
        EXPECT_FALSE(page.footerText());
        page.select(Scene::workspaces);
        EXPECT_EQ(legends(page), c.workspacesKeys);
        // Workspaces footer keys are all small: 20 in size, on the panel and unlit.
        for (const OnboardingKeycap* key : page.footerKeys()) {
            EXPECT_EQ(key->keySize(), 20);
            EXPECT_TRUE(key->isOnPanel());
            EXPECT_FALSE(key->isLit());
        }
        page.select(Scene::swipe);
        // Select rebuilds the demonstration, and it still draws one dot per finger: 4 fingers give
        // 4 dots.
        EXPECT_EQ(SwipeDemo::dotCount(qobject_cast<SwipeDemo*>(page.demo())->fingers()), c.fingers);
        // Lets any deferred write run before the file is compared with its state at the test's own
        // change.
        QCoreApplication::processEvents();
        EXPECT_EQ(settingstest::FileState::now(), watch.fileAtChange);
    }
}

// Steps the page with manual ticks through five scene changes, wrapping from workspaces back to
// open.
TEST(HowItWorksPage, SevenTicksAdvanceToTheNextSceneAndAfterWorkspacesComesOpen)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    HowItWorksPage page; // never shown: only the ticks below move it
    expectShowsScene(page, Scene::open);
    // Five changes so that the wrap and the step after it are both covered.
    const Scene order[] = {Scene::focus, Scene::swipe, Scene::workspaces, Scene::open, Scene::focus};
    for (Scene next : order) {
        SCOPED_TRACE(int(next));
        const Scene current = page.scene();
        // With ticksPerScene of 7, ticks 1 to 6 leave the scene in place with sceneTicks at 6, and
        // the seventh switches scene and resets it to 0.
        for (int i = 1; i < HowItWorksPage::ticksPerScene; ++i)
            page.tick();
        EXPECT_EQ(page.scene(), current);
        EXPECT_EQ(page.sceneTicks(), HowItWorksPage::ticksPerScene - 1);
        // The guarded pointer goes null when the old demonstration is deleted, which is checked
        // after the switch.
        QPointer<QWidget> previousDemo = page.demo();
        page.tick();
        expectShowsScene(page, next);
        EXPECT_EQ(page.sceneTicks(), 0);
        EXPECT_FALSE(previousDemo);
        // An automatic advance is never counted as the user's pick.
        EXPECT_FALSE(page.userPicked());
    }
    // Each demonstration starts from its first state.
    EXPECT_EQ(qobject_cast<FocusDemo*>(page.demo())->focus(), 0);
}

// Checks that the progress bar of the active scene restarts from empty, fills while shown, stops
// when hidden and starts over when shown again.
TEST(HowItWorksPage, TheBarStartsEmptyAndFillsWhileThePageShows)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    // Waits until the shown page's bar has started moving before testing a restart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.progress() > 0; }));
    page.restartProgress();
    EXPECT_EQ(page.progress(), 0);
    EXPECT_EQ(page.rule(Scene::open)->fill(), 0.0);
    // A restart sets the bar to 0 at once but starts it only on a later turn of the event loop.
    EXPECT_FALSE(page.isProgressRunning()) << "the fill starts on the next turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.progress() > 0; }));
    EXPECT_LT(page.progress(), 1);
    // The page's bar and the active rule's fill stay equal while it runs.
    EXPECT_EQ(page.barFill(), page.progress());
    EXPECT_EQ(page.rule(Scene::open)->fill(), page.progress());

    // The next scene's bar snaps back to empty, then fills again.
    for (int i = 0; i < HowItWorksPage::ticksPerScene; ++i)
        page.tick();
    EXPECT_EQ(page.scene(), Scene::focus);
    EXPECT_EQ(page.progress(), 0);
    EXPECT_EQ(page.rule(Scene::focus)->fill(), 0.0);
    // The rule of the scene left behind loses its fill entirely.
    EXPECT_FALSE(page.rule(Scene::open)->fill());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.progress() > 0; }));

    // Hidden, it stops; shown again, it starts over.
    frame.window.hide();
    // Hiding stops both the bar and the scene ticker.
    EXPECT_FALSE(page.isProgressRunning());
    EXPECT_FALSE(page.ticker()->isRunning());
    frame.window.show();
    // Showing again resets the bar to 0 before it starts running.
    EXPECT_EQ(page.progress(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isProgressRunning(); }));

    // Closing while the start waits for its turn is harmless.
    QPointer<HowItWorksPage> gone(&page);
    page.restartProgress();
    delete &page;
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone);
}

// A step of the bar repaints its rule alone: a see-through rule made the column, the page
// and the window beneath it paint too, about 30 times a second.
TEST(HowItWorksPage, ABarStepRepaintsTheRuleAlone)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true); // the bar holds still
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    HowItWorksTabRule* rule = page.rule(Scene::open);
    // Lets the first paints finish before the filter goes in, so they are not counted.
    QCoreApplication::processEvents();

    // Records every object that receives a paint event. Returning false lets each paint go ahead.
    struct Painted : QObject
    {
        QList<QObject*> widgets;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                widgets.append(watched);
            return false;
        }
    } painted;
    // Installed on the application, the filter sees paint events of every widget, not only the
    // rule's.
    qApp->installEventFilter(&painted);
    rule->setFill(0.25);
    const bool ruleRepainted = QTest::qWaitFor([&] { return painted.widgets.contains(rule); });
    qApp->removeEventFilter(&painted);
    ASSERT_TRUE(ruleRepainted);
    for (QObject* object : std::as_const(painted.widgets)) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Only an ancestor of the rule fails the check; paints of unrelated widgets, or of the
        // rule's own children, are allowed.
        EXPECT_FALSE(widget && widget != rule && widget->isAncestorOf(rule))
            << "a step of the bar also repainted " << object->metaObject()->className();
    }
}

// Checks that a click on a tab picks that scene for good, with a full bar.
TEST(HowItWorksPage, AClickPicksTheSceneForGoodWithAFullBar)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    // Waits for the bar to run, so the click is seen to stop it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isProgressRunning(); }));

    click(page.tab(Scene::swipe));
    expectShowsScene(page, Scene::swipe);
    EXPECT_TRUE(page.userPicked());
    EXPECT_EQ(page.barFill(), 1);
    EXPECT_EQ(page.rule(Scene::swipe)->fill(), 1.0);
    EXPECT_FALSE(page.isProgressRunning());
    // The demonstration cross-fades and the caption fades in.
    EXPECT_TRUE(page.demoArea()->graphicsEffect());
    EXPECT_TRUE(page.tab(Scene::swipe)->caption()->graphicsEffect());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !page.demoArea()->graphicsEffect() && !page.tab(Scene::swipe)->caption()->graphicsEffect(); }));

    // Three scenes' worth of ticks do not move a scene the user picked.
    for (int i = 0; i < 3 * HowItWorksPage::ticksPerScene; ++i)
        page.tick();
    EXPECT_EQ(page.scene(), Scene::swipe);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.isProgressRunning());

    // The active tab again: the same scene, the same demonstration, the bar still full.
    const QWidget* demo = page.demo();
    // Clicking the active tab keeps the same demonstration object and resets sceneTicks to 0, with
    // the bar still full.
    click(page.tab(Scene::swipe));
    EXPECT_EQ(page.scene(), Scene::swipe);
    EXPECT_EQ(page.demo(), demo);
    EXPECT_EQ(page.sceneTicks(), 0);
    EXPECT_EQ(page.rule(Scene::swipe)->fill(), 1.0);
}

// Checks that with reduce motion on, the page holds its first scene and switches without fading.
TEST(HowItWorksPage, ReduceMotionHoldsTheFirstSceneWithAFullBarAndSwitchesAtOnce)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(true);
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    // With reduce motion on, neither the tab column nor the demonstration panel gets an effect.
    EXPECT_FALSE(page.tabColumn()->graphicsEffect());
    EXPECT_FALSE(page.demoPanel()->graphicsEffect());
    // Two scenes' worth of ticks leave the first scene in place with its bar full.
    for (int i = 0; i < 2 * HowItWorksPage::ticksPerScene; ++i)
        page.tick();
    QCoreApplication::processEvents();
    expectShowsScene(page, Scene::open);
    EXPECT_EQ(page.rule(Scene::open)->fill(), 1.0);
    EXPECT_FALSE(page.isProgressRunning());
    EXPECT_FALSE(page.userPicked());

    click(page.tab(Scene::workspaces));
    expectShowsScene(page, Scene::workspaces);
    // Switching under reduce motion happens with no fade on the demonstration or the caption.
    EXPECT_FALSE(page.demoArea()->graphicsEffect());
    EXPECT_FALSE(page.tab(Scene::workspaces)->caption()->graphicsEffect());

    // Turned off, the page goes on as it was left: picked, so still nothing advances.
    reduce->setOn(false);
    // The picked scene's bar stays full after reduce motion is turned off.
    EXPECT_EQ(page.rule(Scene::workspaces)->fill(), 1.0);
}

// Checks the tabs for keyboard and screen readers: their roles, names and states, the Tab key
// order, and picking with Space, Return or a press action.
TEST(HowItWorksPage, TabsAreKeyboardOperablePageTabs)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;

    // The column is a page tab list, and each tab below is one of its children.
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(page.tabColumn());
    ASSERT_TRUE(column);
    EXPECT_EQ(column->role(), QAccessible::PageTabList);
    for (Scene scene : HowItWorksPage::allScenes()) {
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(page.tab(scene));
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), HowItWorksPage::title(scene));
        EXPECT_TRUE(tab->state().selectable);
        EXPECT_TRUE(tab->state().focusable);
        // At the start only the open tab is selected.
        EXPECT_EQ(tab->state().selected, scene == Scene::open);
        EXPECT_GE(column->indexOfChild(tab), 0);
    }
    // The open caption holds no key glyphs, so its description in words equals its shown text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.tab(Scene::open))->text(QAccessible::Description),
              page.tab(Scene::open)->caption()->text());

    // Tab walks the four tabs; Space and Return pick.
    settingstest::expectTabWalk(frame.window, {page.tab(Scene::open), page.tab(Scene::focus), page.tab(Scene::swipe),
                                               page.tab(Scene::workspaces)});
    // Focus goes to the tab first, so the key press reaches it as a keyboard user's would.
    page.tab(Scene::focus)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.tab(Scene::focus), Qt::Key_Space);
    EXPECT_EQ(page.scene(), Scene::focus);
    EXPECT_TRUE(page.userPicked());
    page.tab(Scene::workspaces)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.tab(Scene::workspaces), Qt::Key_Return);
    EXPECT_EQ(page.scene(), Scene::workspaces);

    // A screen reader's press picks too.
    QAccessibleInterface* swipe = QAccessible::queryAccessibleInterface(page.tab(Scene::swipe));
    ASSERT_TRUE(swipe->actionInterface());
    // The press action goes through the accessibility interface, not through a mouse or key event.
    swipe->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(page.scene(), Scene::swipe);
    EXPECT_TRUE(swipe->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(page.tab(Scene::workspaces))->state().selected);
}

// A tab reads its title, and only while active its caption in words: the two never repeat each
// other. Picked from the keyboard, the focused tab is read again with its caption, as one
// object a reader hasn't met, and no state change of the old one goes before it.
TEST(HowItWorksPage, APickedTabIsReadAgainWithItsCaptionInWords)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    // With Control and Option set, the caption's glyphs read out as "Control Option" in the
    // expected description.
    LatSettingsStore::shared().update([](LatSettings& s) { s.modKey = LatSettings::ModKey::ctrlAlt; });
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    HowItWorksTab* focusTab = page.tab(Scene::focus);
    focusTab->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focusTab->hasFocus());
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(focusTab);
    EXPECT_EQ(before->text(QAccessible::Name), "Focus");
    // An inactive tab gives no description, so its name is not followed by a caption it does not
    // show.
    EXPECT_EQ(before->text(QAccessible::Description), QString()) << "no caption, no tooltip while inactive";
    // Kept to prove that the focus event after the pick carries a fresh id.
    const QAccessible::Id oldId = QAccessible::uniqueId(before);

    // Accessibility events are recorded only from here on.
    LatAccessibleEvents events;
    QTest::keyClick(focusTab, Qt::Key_Space);
    ASSERT_EQ(page.scene(), Scene::focus);
    const auto focus = events.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus[0].object, focusTab);
    // A new id makes a reader treat the tab as an object it has not met and read it in full.
    EXPECT_NE(focus[0].id, oldId);
    EXPECT_EQ(focus[0].role, QAccessible::PageTab);
    EXPECT_EQ(focus[0].name, "Focus");
    EXPECT_EQ(focus[0].description,
              "Hold Control Option and press Left Arrow or Right Arrow to move focus. The row slides just far enough.");
    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::StateChanged))
        EXPECT_NE(e.object, focusTab) << "a state change of the tab read again";
    // The tab that gave way is told, for a reader that follows selection.
    const auto changes = events.of(QAccessible::StateChanged);
    // The tab that lost selection, open, does report a state change.
    EXPECT_TRUE(std::any_of(changes.cbegin(), changes.cend(),
                            [&](const auto& e) { return e.object == page.tab(Scene::open); }));

    // Picking the active tab again reads nothing new.
    events.clear();
    // Picking the active tab again raises no focus event, so nothing is read twice.
    QTest::keyClick(focusTab, Qt::Key_Space);
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty());
}

// Checks the page's fixed geometry, then that every scene under every modifier setting fits the
// frame. Ends by saving pictures of the focus scene.
TEST(HowItWorksPage, FitsItsFrameInEveryScene)
{
    // Entrances show their final state for the whole test, which also draws the bar full.
    onboardingtest::StillPictures still;
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce(false);
    PageFrame<HowItWorksPage> frame;
    HowItWorksPage& page = *frame.page;
    EXPECT_EQ(page.header()->title()->text(), "Scroll, don't squeeze.");
    EXPECT_FALSE(page.header()->subtitle());
    EXPECT_EQ(page.barFill(), 1) << "still pictures draw the bar full";

    const QRect column = settingstest::geometryIn(page.tabColumn(), &page);
    const QRect panel = settingstest::geometryIn(page.demoPanel(), &page);
    // The tab column is 214 wide and sits 24 below the header. The 288-high panel starts level
    // with it, 28 to its right, and reaches the page's right edge, 639 for a width of 640.
    EXPECT_EQ(column.width(), 214);
    EXPECT_EQ(panel.height(), 288);
    EXPECT_EQ(column.top(), page.header()->geometry().bottom() + 1 + 24);
    EXPECT_EQ(panel.top(), column.top());
    EXPECT_EQ(panel.left(), column.right() + 1 + 28);
    EXPECT_EQ(panel.right(), page.width() - 1);
    // A one-pixel hairline runs along the column's top.
    EXPECT_EQ(page.tabColumn()->topLine()->geometry(), QRect(0, 0, 214, 1));
    // The bar lies on the hairline right under its tab.
    const QRect tab = page.tab(Scene::open)->geometry();
    // Each rule is the one-pixel line directly under its tab, at the column's full width.
    EXPECT_EQ(page.rule(Scene::open)->geometry(), QRect(0, tab.bottom() + 1, 214, 1));
    EXPECT_EQ(page.tab(Scene::open)->caption()->x(), 27);

    for (LatSettings::ModKey modKey : LatSettings::ModKey::allCases()) {
        settingstest::store().update([&](LatSettings& s) { s.modKey = modKey; });
        for (Scene scene : HowItWorksPage::allScenes()) {
            SCOPED_TRACE(HowItWorksPage::title(scene).toStdString() + " " + modKey.rawValue().toStdString());
            page.select(scene);
            // After a scene change the column may lay out later, so the check waits until it
            // reaches its least height for width 214.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return page.tabColumn()->height() >= page.tabColumn()->layout()->totalMinimumHeightForWidth(214);
            }));
            onboardingtest::expectFits(&page);
            // The tab column never runs below the demonstration panel.
            EXPECT_LE(page.tabColumn()->geometry().bottom(), page.demoPanel()->geometry().bottom());
        }
    }
    settingstest::store().update([&](LatSettings& s) { s.modKey = LatSettings::ModKey::ctrlAlt; });
    page.select(Scene::focus);
    // The pictures are taken only after the demonstration's fade has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.demoArea()->graphicsEffect(); }));
    onboardingtest::savePictures(frame.window, QStringLiteral("howitworks"));
}
