// The Set-up check onboarding page built alone over a checker fed by hand-made snapshots: the
// headline and summary, the rows without the `info` ones, which rows offer buttons, "Check
// again", following the checker, the list that scrolls only when it must, the fit in the
// page's frame, keyboard and screen reader, and pictures.

#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingSmallPill.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/SetupCheckPage.h"
#include "Onboarding/SetupCheckRow.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "unit/test_setup_fixture.h"

#include <QAccessible>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Status = SetupCheckItem::Status;

const QString checkingHeadline = QString::fromUtf8("Checking your Mac…");

// Spaces kept in order (the system's default rearranges them): nothing in the way.
void calm(CheckerRig& r) { r.reader->table.insert("com.apple.dock/mru-spaces", false); }
// Puts Stage Manager on in the hand-made settings table; the tests below then see the "stage" row
// as a warning.
void stageManagerOn(CheckerRig& r) { r.reader->table.insert("com.apple.WindowManager/GloballyEnabled", true); }
// The same key calm sets to false, here set to true after calm has run, so the "mru-spaces" row
// counts as a problem in the tests below.
void spacesRearrange(CheckerRig& r) { r.reader->table.insert("com.apple.dock/mru-spaces", true); }

// The id is "wm-" plus the lowercased name, so manager("Tiler") gives the row id "wm-tiler" that
// the tests look up; `quit` stays empty unless a test counts quits through it.
SetupEnvironment::WindowManager manager(const QString& name, std::function<void()> quit = {})
{
    return {QStringLiteral("wm-") + name.toLower(), name, std::move(quit)};
}

// Keeps the order given, so comparing with a QStringList checks both which rows are shown and in
// what order.
QStringList ids(const QList<SetupCheckRow*>& rows)
{
    QStringList list;
    for (const SetupCheckRow* row : rows)
        list << row->item().id;
    return list;
}

// Every visible piece of `page` lies inside it, except what `scrolled` holds (and the dots'
// pulse rings, which may spread further).
::testing::AssertionResult nothingCutOff(QWidget* page, QWidget* scrolled = nullptr)
{
    // Measured in the page's own coordinates, so a child is whole only if its box, mapped from its
    // top-left, lies inside 0,0 to the page's width and height.
    const QRect room = page->rect();
    // findChildren searches recursively, so rows nested in layouts and in the scroll area's
    // contents are all reached.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // isVisibleTo also treats a widget hidden by an ancestor as hidden; the class-name match
        // on "Ring" is what lets the pulse rings through.
        if (!child->isVisibleTo(page) || QString(child->metaObject()->className()).contains(QLatin1String("Ring")))
            continue;
        // The scrolled contents are clipped by their viewport, so only the scroll area around them
        // has to fit.
        if (scrolled && scrolled->isAncestorOf(child))
            continue;
        const QRect box(child->mapTo(page, QPoint(0, 0)), child->size());
        // The first child found outside is reported with its class, accessible name and box, e.g.
        // "at 0,380 640x40 is cut off" for a row ending at 420, 27 past the 393 bottom.
        if (!room.contains(box))
            return ::testing::AssertionFailure()
                   << child->metaObject()->className() << " " << qPrintable(child->accessibleName()) << " at "
                   << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " is cut off";
    }
    return ::testing::AssertionSuccess();
}

// A checker and the page over it in the onboarding's 640 × 393 frame.
struct ShownPage
{
    // The checker is made calm before `arrange` runs, so each test states only what differs from a
    // Mac with nothing in the way, and its inserts come after calm's.
    explicit ShownPage(std::function<void(CheckerRig&)> arrange = {}, bool show = true)
    {
        calm(rig);
        if (arrange)
            arrange(rig);
        // The window takes the frame's size; the margin-free layout then gives the page exactly
        // 640 × 393, which the scrolling test checks as page.size().
        window.resize(640, 393);
        latWindowBackground(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The page gets the frame's room, as in the window, whatever its own minimum asks.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        // The page is built over the rig's checker before any showing; with `show` false a test
        // can read the page before a check runs, as the snapshot count stays 0 until open().
        page = new SetupCheckOnboardingPage(rig.checker);
        layout->addWidget(page);
        if (show)
            open();
    }
    void open()
    {
        // The tests rely on each showing running one more check, counted in rig.snapshots.
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Looks up the page's current list by item id and gives nullptr when that id isn't shown,
    // which the tests use to wait for rows a recheck brings.
    SetupCheckRow* row(const QString& id) const
    {
        for (SetupCheckRow* r : page->rows()) {
            if (r->item().id == id)
                return r;
        }
        return nullptr;
    }

    // Declared before the window, so the rig and its checker are destroyed after the window and
    // the page it holds.
    CheckerRig rig;
    QWidget window;
    // Parented to `window` when the layout takes it, so it is not deleted here.
    SetupCheckOnboardingPage* page;
};

// Builds one row's item by hand: `url` adds the Desktop & Dock pane and its label, `action` adds a
// "Turn it off" action whose perform is left empty for the test to fill.
SetupCheckItem item(Status status, bool url, bool action)
{
    SetupCheckItem i;
    i.id = QStringLiteral("made");
    i.status = status;
    i.title = QStringLiteral("Stage Manager is on");
    i.fix = QStringLiteral("Turn it off in Control Center.");
    if (url) {
        i.fixURL = QUrl(LatSetupChecker::desktopDockURL);
        i.fixLabel = QStringLiteral("Open Desktop & Dock");
    }
    if (action)
        i.fixAction = SetupCheckItem::FixAction{QStringLiteral("Turn it off"), {}};
    return i;
}

} // namespace

// The two static text functions, tested alone: with zero items the headline is the checking one
// whatever `checking` says, `checking` changes only the summary, and one warning is spelt out
// ("One thing") while 12 uses the digit.
TEST(SetupCheckOnboarding, HeadlineAndSummaryTables)
{
    struct Case
    {
        int items;
        int warnings;
        bool checking;
        QString headline;
        QString summary;
    };
    const Case cases[] = {
        {0, 0, false, checkingHeadline, "Checking your Mac"},
        {0, 0, true, checkingHeadline, "Checking your Mac"},
        {5, 0, false, "Your Mac is ready.", QString::fromUtf8("5 checks · all clear")},
        {5, 0, true, "Your Mac is ready.", "Checking your Mac"},
        {6, 1, false, "One thing to look at.", QString::fromUtf8("6 checks · 1 to fix")},
        {14, 12, false, "12 things to look at.", QString::fromUtf8("14 checks · 12 to fix")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        EXPECT_EQ(SetupCheckOnboardingPage::headlineFor(c.items, c.warnings), c.headline);
        EXPECT_EQ(SetupCheckOnboardingPage::summaryFor(c.items, c.warnings, c.checking), c.summary);
    }
    // In "5 checks · all clear" index 8 is just after "5 checks", so the three characters there
    // must be the middle dot U+00B7 with one plain space on each side.
    EXPECT_EQ(SetupCheckOnboardingPage::summaryFor(5, 0, false).mid(8, 3), QString::fromUtf8(" \u00B7 "));
}

// Checked on a real page over three arrangements; every case shows five rows, as the checker's
// info row is neither shown nor counted.
TEST(SetupCheckOnboarding, ThePageCountsTheProblemsWithoutTheInfoRows)
{
    struct Case
    {
        const char* what;
        std::function<void(CheckerRig&)> arrange;
        QString headline;
        QString summary;
        LatColor dot;
        QStringList rows;
    };
    const Case cases[] = {
        {"nothing in the way",
         {},
         "Your Mac is ready.",
         QString::fromUtf8("5 checks · all clear"),
         LatTheme::success,
         {"accessibility", "stage", "mru-spaces", "displays", "wm"}},
        {"one problem",
         stageManagerOn,
         "One thing to look at.",
         QString::fromUtf8("5 checks · 1 to fix"),
         LatTheme::warning,
         {"accessibility", "stage", "mru-spaces", "displays", "wm"}},
        {"three problems",
         [](CheckerRig& r) {
             stageManagerOn(r);
             spacesRearrange(r);
             // A window manager takes the place of the calm list's "wm" row, with its id from
             // manager(): here "wm-tiler".
             r.env.windowManagers = {manager("Tiler")};
         },
         "3 things to look at.",
         QString::fromUtf8("5 checks · 3 to fix"),
         LatTheme::warning,
         {"accessibility", "stage", "mru-spaces", "displays", "wm-tiler"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPage shown(c.arrange);
        // The checker lists the start-at-login row, which the page leaves out.
        ASSERT_TRUE(shown.rig.row("login"));
        ASSERT_EQ(shown.rig.row("login")->status, Status::info);

        SetupCheckOnboardingPage& page = *shown.page;
        EXPECT_EQ(page.header()->title()->text(), c.headline);
        EXPECT_EQ(page.header()->title()->text(), c.headline);
        EXPECT_EQ(page.summaryText()->text(), c.summary);
        EXPECT_EQ(page.summaryDot()->color(), c.dot);
        EXPECT_FALSE(page.summaryDot()->isLive());
        EXPECT_TRUE(page.checkAgainButton()->isEnabled());
        // Equal lists also pin the row order: accessibility, stage, mru-spaces, displays, then the
        // window-manager row.
        EXPECT_EQ(ids(page.rows()), c.rows);
        // Each row followed by its hairline.
        const auto hairlines = page.scrollArea()->widget()->findChildren<LatHairline*>();
        // One hairline per row, counted inside the scroll area's contents only.
        EXPECT_EQ(hairlines.size(), page.rows().size());
    }
}

TEST(SetupCheckOnboarding, BeforeTheFirstCheckAndOnEachShow)
{
    // Built hidden so the state before any check can be read: no snapshot, the checking headline
    // and summary, a muted live dot and no rows.
    ShownPage shown({}, false);
    SetupCheckOnboardingPage& page = *shown.page;
    EXPECT_EQ(shown.rig.snapshots, 0);
    EXPECT_EQ(page.header()->title()->text(), checkingHeadline);
    EXPECT_EQ(page.summaryText()->text(), "Checking your Mac");
    EXPECT_EQ(page.summaryDot()->color(), LatTheme::muted);
    EXPECT_TRUE(page.summaryDot()->isLive());
    EXPECT_TRUE(page.rows().isEmpty());

    shown.open();
    // Showing runs exactly one check, and the calm arrangement gives the ready headline.
    EXPECT_EQ(shown.rig.snapshots, 1);
    EXPECT_EQ(page.header()->title()->text(), "Your Mac is ready.");

    // Coming back looks again; a problem fixed elsewhere (or a new one) shows.
    shown.window.hide();
    // Changed while hidden, so only the next showing can find it; the second snapshot then shows
    // the warning on "stage".
    stageManagerOn(shown.rig);
    shown.open();
    EXPECT_EQ(shown.rig.snapshots, 2);
    EXPECT_EQ(page.header()->title()->text(), "One thing to look at.");
    EXPECT_EQ(shown.row("stage")->item().status, Status::warning);

    // The checker's own checks show at once too.
    shown.rig.reader->table.remove("com.apple.WindowManager/GloballyEnabled");
    // A check run on the checker directly, not through the page, still updates the headline and
    // the row's status straight away.
    shown.rig.checker.check();
    EXPECT_EQ(page.header()->title()->text(), "Your Mac is ready.");
    EXPECT_EQ(shown.row("stage")->item().status, Status::ok);
}

TEST(SetupCheckOnboarding, OnlyProblemsWithFixesOfferButtons)
{
    // The settings-link service is swapped for a fake for this scope, so clicking a link records
    // the URL in `opened` instead of acting on it.
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    struct Case
    {
        const char* what;
        Status status;
        bool url;
        bool action;
        QStringList buttons;
    };
    const Case cases[] = {
        {"warning with both", Status::warning, true, true, {"Open Desktop & Dock", "Turn it off"}},
        {"missing with a pane", Status::missing, true, false, {"Open Desktop & Dock"}},
        {"warning with an action", Status::warning, false, true, {"Turn it off"}},
        {"warning without a fix", Status::warning, false, false, {}},
        {"fine with both", Status::ok, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupCheckItem made = item(c.status, c.url, c.action);
        int performed = 0;
        // Only items with an action get a perform hook, which counts clicks in this case's
        // counter.
        if (made.fixAction)
            made.fixAction->perform = [&] { ++performed; };
        SetupCheckRow row(made);
        row.resize(640, row.sizeHint().height());

        QStringList shown;
        // Link button first and action button second, which is why the expected lists put the pane
        // label before "Turn it off"; an absent button is null and is skipped.
        for (OnboardingSmallPill* b : {row.linkButton(), row.actionButton()}) {
            if (b) {
                EXPECT_FALSE(b->isPrimary());
                shown << b->text();
            }
        }
        EXPECT_EQ(shown, c.buttons);
        // Any status but ok needs attention here, missing included: its dot pulses and its row has
        // 11 at the top instead of 8, while the left margin is 2 either way.
        const bool attention = c.status != Status::ok;
        EXPECT_EQ(row.dot()->isLive(), attention);
        EXPECT_EQ(row.dot()->color(), SetupCheckRow::dotColor(c.status));
        const QMargins margins = row.layout()->contentsMargins();
        EXPECT_EQ(margins.top(), attention ? 11 : 8);
        EXPECT_EQ(margins.left(), 2);

        // The fake's record is cleared first, so the click must record exactly the one Desktop &
        // Dock URL.
        if (row.linkButton()) {
            links->opened.clear();
            row.linkButton()->click();
            EXPECT_EQ(links->opened, QList<QUrl>{QUrl(LatSetupChecker::desktopDockURL)});
        }
        // One click must run the item's perform exactly once, which also shows the row keeps the
        // hook the test set.
        if (row.actionButton()) {
            row.actionButton()->click();
            EXPECT_EQ(performed, 1);
        }
    }

    // The colour of each of the four statuses, checked apart from any row.
    const QList<std::pair<Status, LatColor>> colours{{Status::ok, LatTheme::success},
                                                     {Status::warning, LatTheme::warning},
                                                     {Status::missing, LatTheme::danger},
                                                     {Status::info, LatTheme::muted}};
    for (const auto& [status, colour] : colours)
        EXPECT_EQ(SetupCheckRow::dotColor(status), colour);
}

TEST(SetupCheckOnboarding, CheckAgainTwiceQuicklyRunsOneRecheck)
{
    int quits = 0;
    // The quit is counted to prove a stray key press never reaches the row's "Quit it" button, the
    // control after Check again.
    ShownPage shown([&](CheckerRig& r) { r.env.windowManagers = {manager("Tiler", [&] { ++quits; })}; });
    SetupCheckOnboardingPage& page = *shown.page;
    // Check again must be the first tab stop, so the Space presses below start from it.
    ASSERT_TRUE(kit::focusFirstTabStop(shown.window));
    ASSERT_EQ(QApplication::focusWidget(), page.checkAgainButton());
    // Snapshots so far, from the showing; both presses together must add exactly one.
    const int before = shown.rig.snapshots;

    // Two quick presses from the keyboard: the second finds the button disabled, and must not
    // reach the next control (the row's "Quit it").
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // While rechecking, the button is disabled and the summary is back to its checking state with
    // a muted, live dot.
    EXPECT_FALSE(page.checkAgainButton()->isEnabled());
    EXPECT_EQ(page.summaryText()->text(), "Checking your Mac");
    EXPECT_EQ(page.summaryDot()->color(), LatTheme::muted);
    EXPECT_TRUE(page.summaryDot()->isLive());
    // Meanwhile the focus is on the summary, which a screen reader reads by its text.
    ASSERT_EQ(QApplication::focusWidget(), page.summaryText());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.summaryText())->text(QAccessible::Name), "Checking your Mac");
    // The second Space lands on the summary and the click meets a disabled button; neither may
    // start another check, as the count below shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    page.checkAgainButton()->click();

    // Waits up to 5 seconds for the recheck to end, marked by the button being enabled again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.checkAgainButton()->isEnabled(); }, 5000));
    EXPECT_EQ(shown.rig.snapshots, before + 1);
    EXPECT_EQ(quits, 0);
    // Stage Manager is off here, so the one problem is the Tiler row.
    EXPECT_EQ(page.summaryText()->text(), QString::fromUtf8("5 checks · 1 to fix"));
    EXPECT_FALSE(page.summaryDot()->isLive());
    // Once the result is in, the focus moves from the summary back to the button.
    EXPECT_EQ(QApplication::focusWidget(), page.checkAgainButton());
}

TEST(SetupCheckOnboarding, RowsThatARecheckBringsDropIn)
{
    // Run with Reduce Motion off and on through a fake service; a moving row is one that carries a
    // graphics effect.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduce;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "motion");
        reduce->setOn(reduced);
        ShownPage shown;
        SetupCheckOnboardingPage& page = *shown.page;
        // Which rows are moving just after each new list.
        QStringList moving;
        // The page's scroll area is the context object, so this connection lasts no longer than
        // each case's page.
        QObject::connect(&shown.rig.checker, &LatSetupChecker::itemsChanged, page.scrollArea(), [&] {
            moving.clear();
            for (SetupCheckRow* row : page.rows()) {
                if (row->graphicsEffect())
                    moving << row->item().id;
            }
        });

        // The checker's own check: the new list shows as it is.
        shown.rig.env.windowManagers = {manager("Tiler")};
        // A check the page didn't start: the new "wm-tiler" row and all the others appear without
        // any effect.
        shown.rig.checker.check();
        ASSERT_TRUE(shown.row("wm-tiler"));
        EXPECT_TRUE(moving.isEmpty());

        // "Check again": only the row it brings moves, and only with motion.
        shown.rig.env.windowManagers = {manager("Tiler"), manager("Stacker")};
        // A second window manager is now present, so the recheck brings exactly one new row,
        // "wm-stacker".
        page.checkAgainButton()->click();
        QStringList seen;
        // Connected after the first recorder, so Qt runs it afterwards; it copies `moving` from
        // the emission that carries "wm-stacker" while the checker is still checking.
        QObject::connect(&shown.rig.checker, &LatSetupChecker::itemsChanged, page.scrollArea(), [&] {
            if (shown.rig.checker.isChecking() && shown.row("wm-stacker"))
                seen = moving;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.checkAgainButton()->isEnabled(); }, 5000));
        ASSERT_TRUE(shown.row("wm-stacker"));
        // With motion only the new row moves; with Reduce Motion nothing does.
        EXPECT_EQ(seen, reduced ? QStringList{} : QStringList{"wm-stacker"});
        // The drop-in must end by itself within 3 seconds, leaving the row without an effect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.row("wm-stacker")->graphicsEffect(); }, 3000));
    }
}

TEST(SetupCheckOnboarding, ALongListScrollsAndAShortOneFits)
{
    // Motion is held still while the same two lists are laid out and pictured in light and dark.
    OnboardingMotion::setStatic(true);
    struct Case
    {
        const char* what;
        std::function<void(CheckerRig&)> arrange;
        bool scrolls;
        const char* picture; // null: none saved
    };
    const Case cases[] = {
        {"two problems",
         [](CheckerRig& r) {
             stageManagerOn(r);
             r.env.windowManagers = {manager("Tiler")};
         },
         false, "onboarding-page-setupcheck-%1.png"},
        {"eleven problems",
         [](CheckerRig& r) {
             // Eleven problems: Stage Manager, Spaces, accessibility not granted and eight window
             // managers with one row each, 3 + 8 = 11.
             stageManagerOn(r);
             spacesRearrange(r);
             r.env.accessibilityTrusted = false;
             for (const char* name : {"Tiler", "Stacker", "Mosaic", "Grid", "Columns", "Panes", "Frames", "Tiles"})
                 r.env.windowManagers.append(manager(QString::fromLatin1(name)));
         },
         true, "onboarding-page-setupcheck-long-%1.png"},
    };
    for (const Case& c : cases) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dark ? ", dark" : ", light"));
            kit::Appearance appearance(dark);
            ShownPage shown(c.arrange);
            SetupCheckOnboardingPage& page = *shown.page;
            // The page must take exactly the frame, and its minimum height at 640 wide must fit in
            // 393, so the window never has to grow to hold it.
            EXPECT_EQ(page.size(), QSize(640, 393));
            EXPECT_LE(page.layout()->totalMinimumHeightForWidth(640), 393);
            // The page's scrolls() and the scroll bar's visibility must both match the case: the
            // two-problem list shows no bar.
            EXPECT_EQ(page.scrolls(), c.scrolls);
            EXPECT_EQ(page.scrollArea()->verticalScrollBar()->isVisible(), c.scrolls);
            // A short list lies whole inside the page; a long one is cut only by its scroll area.
            EXPECT_TRUE(nothingCutOff(&page, c.scrolls ? page.scrollArea()->widget() : nullptr));
            if (c.scrolls) {
                // Scrolling to the last row must bring it wholly into the viewport, measured in
                // viewport coordinates; the list goes back to the top before the picture.
                SetupCheckRow* last = page.rows().last();
                page.scrollArea()->ensureWidgetVisible(last);
                const QRect box(last->mapTo(page.scrollArea()->viewport(), QPoint(0, 0)), last->size());
                EXPECT_TRUE(page.scrollArea()->viewport()->rect().contains(box));
                page.scrollArea()->verticalScrollBar()->setValue(0);
            }
            // The picture name's %1 becomes "light" or "dark", so each case is saved in both
            // appearances.
            kit::saveArtifact(kit::render(shown.window), QString::fromLatin1(c.picture).arg(dark ? "dark" : "light"));
        }
    }
    // Motion is given back to the tests that run after this one.
    OnboardingMotion::setStatic(false);
}

// Only the rows that need attention hold their texts to 400: a fine row's one line takes the
// row's room and shows whole, where a 400 measure would cut it with room to spare.
TEST(SetupCheckOnboarding, OnlyRowsNeedingAttentionCapTheirTexts)
{
    // Held still so widths are read from settled layouts; Stage Manager gives one problem row
    // among the fine ones.
    OnboardingMotion::setStatic(true);
    ShownPage shown([](CheckerRig& r) { stageManagerOn(r); });
    bool sawFine = false, sawProblem = false, sawWideFine = false;
    for (SetupCheckRow* row : shown.page->rows()) {
        SCOPED_TRACE(row->item().id.toStdString());
        // The title's parent is the block holding the title and fix texts, whose width is what
        // gets measured.
        QWidget* texts = row->titleText()->parentWidget();
        if (row->needsAttention()) {
            sawProblem = true;
            // A row needing attention keeps its text block at textMaxWidth or narrower.
            EXPECT_LE(texts->width(), SetupCheckRow::textMaxWidth);
            continue;
        }
        sawFine = true;
        // The fine row's one line at full length: the title's hint, the 8 between them, then the
        // fix text's hint.
        const int whole = row->titleText()->sizeHint().width() + 8 + row->fixText()->sizeHint().width();
        EXPECT_GE(row->fixText()->width(), row->fixText()->sizeHint().width()) << "a fine row's line is cut";
        // The text block is as wide as that line or, when the line is longer than the row allows,
        // no narrower than the row's width less 7 and three spacings.
        EXPECT_GE(texts->width(), std::min(whole, row->width() - 7 - 3 * SetupCheckRow::spacing));
        // Records whether any fine row's line is longer than textMaxWidth, the case a cap would
        // have cut.
        sawWideFine = sawWideFine || whole > SetupCheckRow::textMaxWidth;
    }
    EXPECT_TRUE(sawFine && sawProblem);
    EXPECT_TRUE(sawWideFine) << "no fine row wider than 400: the case isn't shown";

    // A made fine row far wider than 400 still shows whole in a 640-wide row.
    SetupCheckItem wide = item(Status::ok, false, false);
    // A long sentence that makes the line far wider than textMaxWidth.
    wide.fix = QStringLiteral("Nothing else arranges the windows here, so the row keeps them to itself");
    SetupCheckRow row(wide);
    row.resize(640, row.sizeHint().height());
    row.show();
    // Shown and exposed so the row's layout has run before widths are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    EXPECT_GE(row.fixText()->width(), row.fixText()->sizeHint().width());
    // The text block runs past textMaxWidth, which only an uncapped fine row may do.
    EXPECT_GT(row.titleText()->parentWidget()->width(), SetupCheckRow::textMaxWidth);
    OnboardingMotion::setStatic(false);
}

TEST(SetupCheckOnboarding, KeyboardAndScreenReader)
{
    int quits = 0;
    // Stage Manager on and one window manager with a counted quit give two problem rows, each with
    // one button.
    ShownPage shown([&](CheckerRig& r) {
        stageManagerOn(r);
        r.env.windowManagers = {manager("Tiler", [&] { ++quits; })};
    });
    SetupCheckOnboardingPage& page = *shown.page;
    ASSERT_TRUE(kit::focusFirstTabStop(shown.window));
    // Tab goes from Check again to the stage row's link button and then to the Tiler row's action
    // button; rows without buttons take no stop.
    EXPECT_EQ(QApplication::focusWidget(), page.checkAgainButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown.row("stage")->linkButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown.row("wm-tiler")->actionButton());
    // Return on the focused action button runs the window manager's quit once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(quits, 1);

    // A button named Check again, a heading named by the headline, and each row a group named by
    // its title with its status name as description.
    QAccessibleInterface* again = QAccessible::queryAccessibleInterface(page.checkAgainButton());
    EXPECT_EQ(again->role(), QAccessible::Button);
    EXPECT_EQ(again->text(QAccessible::Name), "Check again");
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(page.header()->title());
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    // Two problems: "stage" and "wm-tiler".
    EXPECT_EQ(heading->text(QAccessible::Name), "2 things to look at.");
    for (SetupCheckRow* row : page.rows()) {
        SCOPED_TRACE(row->item().id.toStdString());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
        EXPECT_EQ(iface->role(), QAccessible::Grouping);
        EXPECT_EQ(iface->text(QAccessible::Name), row->item().title);
        EXPECT_EQ(iface->text(QAccessible::Description), SetupCheckRow::statusName(row->item().status));
    }
}

// The result of "Check again" is said as it appears, once: from the button, the focus waits on
// the summary ("Checking your Mac") and comes back to the button, which reads the result as its
// description; with the focus elsewhere, the result is announced and the focus stays. The check
// a showing runs says nothing of its own (its result is the page's title), and the summary
// reads in words.
TEST(SetupCheckOnboarding, TheResultOfCheckAgainIsSaidWhenItAppears)
{
    // Stage Manager gives one problem; the cases then run in turn on the same page, so a change
    // made by one case stays for the next.
    ShownPage shown([](CheckerRig& r) { stageManagerOn(r); });
    SetupCheckOnboardingPage& page = *shown.page;
    ASSERT_TRUE(kit::focusFirstTabStop(shown.window));
    ASSERT_EQ(QApplication::focusWidget(), page.checkAgainButton());
    // The summary's accessible name is in words, with a comma where the shown text has a middle
    // dot.
    const QString result = "5 checks, 1 to fix";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.summaryText())->text(QAccessible::Name), result);
    // Even before any Check again, the button's description holds the current result.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page.checkAgainButton())->text(QAccessible::Description), result);

    struct Case
    {
        const char* what;
        bool fromTheButton;
        std::function<void(CheckerRig&)> change;
        QStringList focusReads;
        QStringList announcements;
    };
    // The third case changes nothing, but the problem the second case added is still there, so the
    // announcement says 2 to fix.
    const Case cases[] = {
        {"from the button, nothing new", true, {}, {"Checking your Mac", "Check again | " + result}, {}},
        {"from the button, one more problem",
         true,
         spacesRearrange,
         {"Checking your Mac", "Check again | 5 checks, 2 to fix"},
         {}},
        {"the focus on a row's button", false, {}, {}, {"5 checks, 2 to fix"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change(shown.rig);
        QWidget* focus = c.fromTheButton ? static_cast<QWidget*>(page.checkAgainButton())
                                         : static_cast<QWidget*>(shown.row("stage")->linkButton());
        focus->setFocus(Qt::TabFocusReason);
        // Created after the focus is set, so the move made by setFocus is not among the recorded
        // reads.
        LatAccessibleEvents events;
        // From the button a key press starts the check; otherwise click() starts it while the
        // focus stays on the stage row's link.
        if (c.fromTheButton)
            QTest::keyClick(focus, Qt::Key_Space);
        else
            page.checkAgainButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.checkAgainButton()->isEnabled(); }, 5000));
        // From the button the focus reads the checking summary, then the button's name and
        // description, and nothing is announced; from elsewhere only the announcement comes.
        EXPECT_EQ(events.focusReads(), c.focusReads);
        EXPECT_EQ(events.announcements(), c.announcements);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.fromTheButton ? page.checkAgainButton() : shown.row("stage")->linkButton());
    }

    // Shown again: the page's own check finds a change and says nothing of it.
    LatAccessibleEvents events;
    // Hidden, then Stage Manager on and Spaces kept in order again, so the next showing finds one
    // problem where the last result had two.
    shown.window.hide();
    stageManagerOn(shown.rig);
    shown.rig.reader->table.insert("com.apple.dock/mru-spaces", false);
    shown.open();
    EXPECT_EQ(page.summaryText()->text(), QString::fromUtf8("5 checks · 1 to fix"));
    // A showing's check updates the summary without announcing; the join lists any announcement
    // that does appear.
    EXPECT_TRUE(events.announcements().isEmpty()) << events.announcements().join(" / ").toStdString();
}
