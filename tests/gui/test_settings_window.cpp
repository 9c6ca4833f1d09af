// The settings window: its frame, the sidebar and the page switch.
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatSetupChecker.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/SettingsPage.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsSidebar.h"
#include "SettingsWindow/SettingsWindow.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "test_layout_checks.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window as the router opens it, with reduce motion as the test says.
struct SettingsWindowTest : ::testing::Test
{
    SettingsWindowTest()
    {
        LatWindowRouter::shared().registerWindow(latSettingsWindow());
        root = static_cast<SettingsRootView*>(LatWindowRouter::shared().open(LatWindowId::settings));
        EXPECT_TRUE(QTest::qWaitForWindowActive(root));
    }

    SettingsSidebar* sidebar() const { return root->sidebar(); }
    void click(SettingsSection section)
    {
        QTest::mouseClick(sidebar()->row(section), Qt::LeftButton, {}, sidebar()->row(section)->rect().center());
    }
    void key(Qt::Key k) { QTest::keyClick(sidebar(), k); }

    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion{false};
    SettingsRootView* root = nullptr;
};

} // namespace

TEST_F(SettingsWindowTest, KeepsItsMinimumSizeAndGivesThePageTheRest)
{
    EXPECT_EQ(root->windowTitle(), "Settings");
    EXPECT_EQ(root->minimumSize(), QSize(680, 460));
    EXPECT_EQ(root->size(), QSize(760, 540));
    root->resize(500, 300);
    EXPECT_EQ(root->size(), QSize(680, 460));

    for (const QSize size : {QSize(680, 460), QSize(1400, 900)}) {
        root->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(root->sidebar()->parentWidget()->width(), SettingsRootView::sidebarWidth) << size.width();
        const QRect area = root->pageArea()->geometry();
        EXPECT_EQ(area.left(), SettingsRootView::sidebarWidth + 1) << "a 1-pixel divider between";
        EXPECT_EQ(area.right(), root->width() - 1);
        EXPECT_EQ(area.height(), root->height());
        EXPECT_EQ(root->page()->geometry(), QRect(QPoint(0, 0), area.size())) << "the page fills its area";
    }
}

TEST_F(SettingsWindowTest, SeparatorsStayClearNextToTheSelectedRow)
{
    // index i is the hairline above the row of section i
    const std::pair<SettingsSection, QList<int>> cases[] = {
        {SettingsSection::general, {2, 3, 4, 5, 6, 7}},
        {SettingsSection::layout, {3, 4, 5, 6, 7}},
        {SettingsSection::about, {1, 2, 3, 4, 5, 6}},
    };
    EXPECT_FALSE(SettingsSidebar::separatorVisible(0, SettingsSection::about)) << "nothing above the first row";
    for (const auto& [selection, shown] : cases) {
        LatSettingsNavigation::shared().setSelection(selection);
        for (int i = 1; i < 8; ++i) {
            EXPECT_EQ(SettingsSidebar::separatorVisible(i, selection), shown.contains(i))
                << qPrintable(selection.rawValue()) << i;
            EXPECT_EQ(sidebar()->isSeparatorShown(i), shown.contains(i)) << qPrintable(selection.rawValue()) << i;
        }
    }
}

TEST_F(SettingsWindowTest, ArrowKeysMoveOneSectionWithoutWrapping)
{
    sidebar()->setFocus();
    auto& nav = LatSettingsNavigation::shared();
    key(Qt::Key_Up);
    EXPECT_EQ(nav.selection(), SettingsSection::general) << "no wrap at the top";
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Right}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(sidebar(), &press);
        EXPECT_TRUE(press.isAccepted()) << "the sidebar keeps Left and Right from a scroll area";
        EXPECT_EQ(nav.selection(), SettingsSection::general);
    }
    const auto all = SettingsSection::allCases();
    for (int i = 1; i < all.size(); ++i) {
        key(Qt::Key_Down);
        EXPECT_EQ(nav.selection(), all[i]);
    }
    key(Qt::Key_Down);
    EXPECT_EQ(nav.selection(), SettingsSection::about) << "no wrap at the bottom";
    key(Qt::Key_Up);
    EXPECT_EQ(nav.selection(), SettingsSection::setup);
    EXPECT_TRUE(sidebar()->hasFocus());
}

TEST_F(SettingsWindowTest, ClicksAndArrowsAnimateTheNewPageOtherChangesReplaceItAtOnce)
{
    QSignalSpy replaced(root, &SettingsRootView::pageReplaced);
    auto lastAnimated = [&] { return replaced.last().at(1).toBool(); };

    click(SettingsSection::general);
    EXPECT_EQ(replaced.count(), 0) << "the row already shown changes nothing";

    click(SettingsSection::layout);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_TRUE(lastAnimated());
    QWidget* page = root->page();
    EXPECT_EQ(page->y(), SettingsRootView::riseDistance) << "it starts 10 lower";
    EXPECT_EQ(root->pageOpacity(), 0);
    EXPECT_TRUE(root->isAnimating());
    // Early in the rise, held there: the page is partly up and partly shown, whatever the machine's load
    // (polling a running fade for a middle value raced it on a loaded machine).
    auto* rise = root->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(rise, nullptr);
    rise->pause();
    rise->setCurrentTime(rise->duration() / 10);
    EXPECT_GT(root->pageOpacity(), 0.2) << "it fades in";
    EXPECT_LT(root->pageOpacity(), 1);
    EXPECT_GT(page->y(), 0) << "and rises";
    EXPECT_LT(page->y(), SettingsRootView::riseDistance);
    rise->resume();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !root->isAnimating(); }, 5000));
    EXPECT_EQ(page->y(), 0);
    EXPECT_EQ(root->pageOpacity(), 1);

    sidebar()->setFocus();
    key(Qt::Key_Down);
    EXPECT_TRUE(lastAnimated()) << "an arrow animates as a click does";

    // The menu's set-up item sets the selection from outside the window.
    LatSettingsNavigation::shared().setSelection(SettingsSection::setup);
    EXPECT_FALSE(lastAnimated());
    EXPECT_FALSE(root->isAnimating());
    EXPECT_EQ(root->page()->y(), 0);
    EXPECT_EQ(sidebar()->selection(), SettingsSection::setup);

    reduceMotion->setOn(true);
    click(SettingsSection::about);
    EXPECT_FALSE(lastAnimated());
    key(Qt::Key_Up);
    EXPECT_FALSE(lastAnimated());
    EXPECT_EQ(root->page()->y(), 0);
    EXPECT_EQ(root->pageOpacity(), 1);
}

TEST_F(SettingsWindowTest, EverySwitchBuildsAFreshPageAndTheOldOneGoesAtOnce)
{
    QPointer<QWidget> first = root->page();
    click(SettingsSection::shortcuts);
    EXPECT_FALSE(first && first->isVisible()) << "the outgoing page vanishes at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    QPointer<QWidget> shortcuts = root->page();
    click(SettingsSection::general);
    click(SettingsSection::shortcuts);
    EXPECT_NE(root->page(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shortcuts.isNull(); }, 5000)) << "coming back builds the page anew";
}

TEST_F(SettingsWindowTest, ReopeningShowsTheLastSectionAndTheMenuCanTurnAClosedWindow)
{
    click(SettingsSection::gestures);
    root->close();
    LatSettingsNavigation::shared().setSelection(SettingsSection::setup);
    EXPECT_EQ(LatWindowRouter::shared().open(LatWindowId::settings), root);
    EXPECT_EQ(sidebar()->selection(), SettingsSection::setup);
    EXPECT_TRUE(root->page()->isVisible());
    EXPECT_EQ(root->page()->y(), 0);
}

TEST_F(SettingsWindowTest, BackgroundAndVersionFollowTheAppearance)
{
    EXPECT_EQ(root->versionLabel()->text(), QStringLiteral("v") + LatApp::version());
    const QFont versionFont = root->versionLabel()->font();
    EXPECT_TRUE(QFontInfo(versionFont).fixedPitch());
    EXPECT_NEAR(versionFont.letterSpacing(), 0.6, 1.0 / 64) << "Qt keeps spacing in 1/64 steps";

    // At the size it first opens at on a screen with room for it (the scaled runs' small
    // screen opens it shorter: test_screen_fit.cpp).
    root->resize(760, 540);
    QApplication::processEvents();
    kit::Appearance appearance(false);
    // Below the version label, right of the sidebar's text, and in the page's left margin at
    // the bottom (empty however the page scrolls: at 1.5x the General page's texts wrap onto
    // more lines and the page scrolls at this height, its bar in the right corner).
    const QPoint samples[] = {{100, root->height() - 3}, {SettingsRootView::sidebarWidth + 10, root->height() - 10}};
    for (const bool dark : {false, true, false}) {
        appearance.set(dark);
        const QImage image = root->grab().toImage();
        for (const QPoint at : samples)
            EXPECT_TRUE(kit::sameColor(image.pixelColor(at), dark ? QColor(0x121110) : QColor(0xF5F4F2), 1))
                << (dark ? "dark" : "light") << " at " << at.x() << "," << at.y();
        kit::saveArtifact(image, QStringLiteral("settings-window-%1.png").arg(dark ? "dark" : "light"));
        // At the size it first opens at.
        EXPECT_TRUE(layoutcheck::nothingCutOrOverlapping(*root, {760, 540})) << (dark ? "dark" : "light");
    }
}

TEST_F(SettingsWindowTest, ScreenReadersSeeAListOfSections)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sidebar());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Settings sections");
    EXPECT_TRUE(list->state().focusable);
    ASSERT_EQ(list->childCount(), 8);
    LatSettingsNavigation::shared().setSelection(SettingsSection::appRules);
    for (int i = 0; i < 8; ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        const SettingsSection section = SettingsSection::allCases()[i];
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), section.title());
        EXPECT_TRUE(item->state().selectable);
        EXPECT_EQ(item->state().selected, section == SettingsSection::appRules) << i;
        EXPECT_EQ(list->indexOfChild(item), i);
    }
    sidebar()->setFocus();
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), "App Rules");

    // Pressing an item is a click on its row.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(LatSettingsNavigation::shared().selection(), SettingsSection::layout);
}

// A reader entering the sidebar hears the selected section after the list (the list's own
// focus comes from Qt after the widget's handler, so the row's must follow it).
TEST_F(SettingsWindowTest, EnteringTheSidebarSaysTheSelectedSectionAfterTheList)
{
    LatSettingsNavigation::shared().setSelection(SettingsSection::workspaces);
    QWidget* other = root->page()->findChild<QWidget*>();
    ASSERT_NE(other, nullptr);
    root->setFocus();
    LatAccessibleEvents events;
    sidebar()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.focusReads().size() >= 2; }, 5000));
    EXPECT_EQ(events.focusReads().constFirst(), "Settings sections");
    EXPECT_EQ(events.focusReads().constLast(), "Workspaces");
    EXPECT_TRUE(events.of(QAccessible::Focus).constLast().focused);
}

// A section switch tells a reader of the section (the focused row) and of the two pages
// themselves, not of each control going and coming; the new page's controls are read, as
// they are, when the reader reaches them.
TEST_F(SettingsWindowTest, ASectionSwitchIsQuiet)
{
    // The set-up page shows the last check's rows; its own check afterwards finds the same.
    LatSetupChecker::shared().check();
    ASSERT_TRUE(QTest::qWaitFor([] { return !LatSetupChecker::shared().isChecking(); }, 10000));
    sidebar()->setFocus(Qt::TabFocusReason);
    const auto all = SettingsSection::allCases();
    for (qsizetype i = 1; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].title().toStdString());
        QPointer<QWidget> before = root->page();
        LatAccessibleEvents events;
        key(Qt::Key_Down);
        ASSERT_EQ(LatSettingsNavigation::shared().selection(), all[i]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !before && !root->isAnimating(); }, 5000));
        QApplication::processEvents();
        int shows = 0, hides = 0, names = 0, others = 0;
        for (const auto& e : events.events()) {
            switch (e.type) {
            case QAccessible::ObjectShow: ++shows; break;
            case QAccessible::ObjectHide: ++hides; break;
            case QAccessible::NameChanged:
            case QAccessible::DescriptionChanged: ++names; break;
            case QAccessible::ObjectCreated:
            case QAccessible::ObjectDestroyed:
            case QAccessible::ParentChanged:
            case QAccessible::TableModelChanged: // a combo box's list, made with the page
            case QAccessible::Focus: break;
            default: ++others;
            }
        }
        // The two pages, the cover that fades the new one in, the list's rows.
        EXPECT_LE(shows, 4);
        EXPECT_LE(hides, 4);
        EXPECT_LE(names, 3);
        EXPECT_LE(others, 10);
        EXPECT_EQ(events.focusReads().value(0), all[i].title());
        // The page is still whole to a reader that walks into it.
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(root->page());
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->childCount(), 0);
        EXPECT_FALSE(page->state().invisible);
    }
}

TEST(SettingsRootView, EachSectionGetsItsOwnPage)
{
    for (const SettingsSection section : SettingsSection::allCases()) {
        std::unique_ptr<QWidget> page(SettingsRootView::detail(section));
        auto* framed = dynamic_cast<SettingsPage*>(page.get());
        ASSERT_NE(framed, nullptr) << qPrintable(section.rawValue());
        EXPECT_EQ(framed->section(), section);
        EXPECT_EQ(framed->header()->titleText()->text(), section.title());
    }
}
