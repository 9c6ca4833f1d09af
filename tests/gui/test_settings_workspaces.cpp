/*
 * Tests of the workspaces settings page, each run against the shared settings store and the
 * settings.json it writes. Most tests first reset or set the store, often through handEdit so the
 * file holds exactly the case's values, then build the page alone in a window with ShownPage and
 * check what it shows, what it writes to the file, how its picture of rows moves, the Tab order
 * and what a screen reader is told. The store and the file carry over from one case to the next,
 * so every case resets the store to defaults before its own edit. Reduce motion is faked on
 * wherever the picture must already be at rest when the page is checked, and left off where the
 * rows are meant to animate.
 */
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/fake/FakeReduceMotion.h"
#include "SettingsWindow/WorkspacesPage.h"
#include "test_kit_support.h"
#include "test_settings_support.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using settingstest::fileBytes;
using settingstest::fileObject;
using settingstest::geometryIn;
using settingstest::handEdit;
using settingstest::store;

// The page alone in a window of the given size, shown and active.
struct ShownPage : settingstest::PageWindow<WorkspacesPage>
{
    // The default size is the same as the "wide" picture size in PagePictures.
    explicit ShownPage(QSize size = {640, 760}) : PageWindow(size) {}

    // Clicks the centre of the stepper's up part; the case table in
    // EachControlWritesItsOneFieldToSettingsJson uses this member as a
    // std::function<void(ShownPage&)>.
    void clickUp() { QTest::mouseClick(page->stepper(), Qt::LeftButton, {}, page->stepper()->upRect().center()); }
    void clickDown() { QTest::mouseClick(page->stepper(), Qt::LeftButton, {}, page->stepper()->downRect().center()); }
};

// Stands between the first and the last workspace number in the body's range, as in "1…9".
const QString ellipsis = QStringLiteral("\u2026");

// Where row `r` stands at rest with `rows` rows: the stack centred below the 14 kept at the top.
qreal restingTop(int rows, int r)
{
    // Rows are 6 apart, so `rows` rows have rows - 1 gaps. The callers here pass 1 to 4 rows.
    qreal height = 6.0 * (rows - 1);
    for (int i = 0; i < rows; ++i)
        height += WorkspaceRowsIllustration::rowHeight(i);
    // The stack is centred in the space from 14 down to 120: half of what is left over goes above
    // it. With one row, for example, y = 14 + (106 - rowHeight(0)) / 2.
    qreal y = 14 + (120 - 14 - height) / 2;
    // Row r sits below every earlier row, each taking its own height plus the 6 gap.
    for (int i = 0; i < r; ++i)
        y += WorkspaceRowsIllustration::rowHeight(i) + 6;
    return y;
}

} // namespace

// Each case lays a stored file over the defaults and checks the picture, the texts, the stepper
// and the switch against it, so values the controls could never write (0, -3, 12, the qint64
// limit) are shown as they stand.
TEST(SettingsWorkspaces, WhatThePageShowsFollowsTheStoredFile)
{
    // On, so the rows are already at rest and their opacities are exactly 1 or 0 when they are
    // read.
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        QJsonObject file;
        int rows;
        QString label;
        QString extra;
        QString countText;
        QString bodyRange; // what the body names, glyphs to count
        bool canUp;
        bool canDown;
    };
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Taken together the cases give these rules: at most 4 rows are drawn and at least 1, so 0 and
    // -3 draw one row. The extra is "+" and the count minus 4, e.g. 9 gives "+5", and it is empty
    // at 4 or fewer. The stepper can't go up at 9 or above and can't go down at 1 or below. Turned
    // off, the picture draws one row, but the stepper and the texts still follow the stored count
    // of 6.
    const Case cases[] = {
        {"count 4",
         {{"virtualWorkspaceCount", 4}},
         4,
         "Workspace 1 / 4",
         "",
         "4",
         "\u2303\u2325 1" + ellipsis + "4",
         true,
         true},
        {"count 9",
         {{"virtualWorkspaceCount", 9}},
         4,
         "Workspace 1 / 9",
         "+5",
         "9",
         "\u2303\u2325 1" + ellipsis + "9",
         false,
         true},
        {"count 1",
         {{"virtualWorkspaceCount", 1}},
         1,
         "Workspace 1 / 1",
         "",
         "1",
         "\u2303\u2325 1" + ellipsis + "1",
         true,
         false},
        {"count 12 hand-edited",
         {{"virtualWorkspaceCount", 12}},
         4,
         "Workspace 1 / 12",
         "+8",
         "12",
         "\u2303\u2325 1" + ellipsis + "12",
         false,
         true},
        {"count 2",
         {{"virtualWorkspaceCount", 2}},
         2,
         "Workspace 1 / 2",
         "",
         "2",
         "\u2303\u2325 1" + ellipsis + "2",
         true,
         true},
        {"count 5",
         {{"virtualWorkspaceCount", 5}},
         4,
         "Workspace 1 / 5",
         "+1",
         "5",
         "\u2303\u2325 1" + ellipsis + "5",
         true,
         true},
        {"count 0",
         {{"virtualWorkspaceCount", 0}},
         1,
         "Workspace 1 / 0",
         "",
         "0",
         "\u2303\u2325 1" + ellipsis + "0",
         true,
         false},
        {"count -3",
         {{"virtualWorkspaceCount", -3}},
         1,
         "Workspace 1 / -3",
         "",
         "-3",
         "\u2303\u2325 1" + ellipsis + "-3",
         true,
         false},
        {"count at the integer limit",
         {{"virtualWorkspaceCount", QJsonValue(huge)}},
         4,
         "Workspace 1 / " + QString::number(huge),
         "+" + QString::number(huge - 4),
         QString::number(huge),
         "\u2303\u2325 1" + ellipsis + QString::number(huge),
         false,
         true},
        // Off: one row, but the stored count stays in the body, the row and the stepper.
        {"off",
         {{"virtualWorkspacesEnabled", false}, {"virtualWorkspaceCount", 6}},
         1,
         "One row",
         "",
         "6",
         "\u2303\u2325 1" + ellipsis + "6",
         true,
         true},
        {"alt",
         {{"modKey", "alt"}, {"virtualWorkspaceCount", 4}},
         4,
         "Workspace 1 / 4",
         "",
         "4",
         "\u2325 1" + ellipsis + "4",
         true,
         true},
        {"cmd + alt",
         {{"modKey", "cmdAlt"}, {"virtualWorkspaceCount", 3}},
         3,
         "Workspace 1 / 3",
         "",
         "3",
         "\u2318\u2325 1" + ellipsis + "3",
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // handEdit lays its edits over the current settings, so without this reset a field edited
        // by an earlier case would still be set here.
        store().update([](LatSettings& s) { s = LatSettings(); });
        handEdit(c.file);
        // Read after the hand edit but before the page is built, so the comparison at the end
        // covers everything the page does while it is being built and shown.
        const QByteArray bytes = fileBytes();
        ShownPage p;
        WorkspacesPage* page = p.page;
        WorkspaceRowsIllustration* picture = page->illustration();

        EXPECT_EQ(picture->rowsDrawn(), c.rows);
        // Rows past the drawn ones, up to maximumRows, must be fully see-through.
        for (int r = 0; r < WorkspaceRowsIllustration::maximumRows; ++r)
            EXPECT_EQ(picture->rowOpacity(r), r < c.rows ? 1.0 : 0.0) << "row " << r;
        // Fed with the picture's own count and on/off state, so this also checks that the picture
        // took both values from the store.
        EXPECT_EQ(WorkspaceRowsIllustration::labelFor(picture->count(), picture->workspacesEnabled()), c.label);
        EXPECT_EQ(WorkspaceRowsIllustration::extraFor(picture->count(), picture->workspacesEnabled()), c.extra);
        EXPECT_EQ(page->countText()->text(), c.countText);
        EXPECT_TRUE(page->cardBody()->text().contains("Jump between them with " + c.bodyRange + ", and add \u21E7"))
            << qPrintable(page->cardBody()->text());
        EXPECT_EQ(page->stepper()->canIncrement(), c.canUp);
        EXPECT_EQ(page->stepper()->canDecrement(), c.canDown);
        // Taken from the store rather than the case, because cases that don't name
        // virtualWorkspacesEnabled leave it at its default.
        const bool on = store().settings().virtualWorkspacesEnabled;
        EXPECT_EQ(page->enabledRow()->toggle()->isChecked(), on);
        EXPECT_EQ(page->countBlock()->isEnabled(), on);
        // The whole count block is drawn at full opacity when on and at the theme's disabled
        // opacity when off.
        EXPECT_DOUBLE_EQ(page->blockOpacity(), on ? 1.0 : LatTheme::disabledOpacity);
        // Showing never writes.
        EXPECT_EQ(fileBytes(), bytes);
    }
}

// bodyText is called directly with a modifier and a count, so the page is not needed; the count is
// placed as given, -2 included.
TEST(SettingsWorkspaces, BodyTextIsBuiltFromTheGlyphsAndTheCount)
{
    const QString before = "Each workspace is its own row of windows, stacked one above the other. Jump between them "
                           "with ";
    const QString after = ", and add \u21E7 to take the focused window along. They live inside one macOS Space, so "
                          "switching is instant.";
    struct Case
    {
        LatSettings::ModKey modKey;
        qint64 count;
        QString middle;
    };
    const Case cases[] = {
        {LatSettings::ModKey::ctrlAlt, 4, "\u2303\u2325 1\u20264"}, {LatSettings::ModKey::alt, 9, "\u2325 1\u20269"},
        {LatSettings::ModKey::cmdAlt, 1, "\u2318\u2325 1\u20261"},  {LatSettings::ModKey::alt, 12, "\u2325 1\u202612"},
        {LatSettings::ModKey::alt, -2, "\u2325 1\u2026-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle.toStdString());
        EXPECT_EQ(WorkspacesPage::bodyText(c.modKey, c.count), before + c.middle + after);
    }
}

TEST(SettingsWorkspaces, EachControlWritesItsOneFieldToSettingsJson)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    struct Case
    {
        const char* name;
        QJsonObject file;
        std::function<void(ShownPage&)> act;
        const char* key;
        QJsonValue expected; // undefined: nothing is written
    };
    // Turns a row getter into an action that clicks that row's switch on a shown page.
    auto click = [](auto row) { return [row](ShownPage& p) { QTest::mouseClick(row(p)->toggle(), Qt::LeftButton); }; };
    auto enabledRow = [](ShownPage& p) { return p.page->enabledRow(); };
    auto autoRow = [](ShownPage& p) { return p.page->autoCreateRow(); };
    // Key presses go straight to the stepper, whether or not it has focus.
    auto key = [](Qt::Key k) { return [k](ShownPage& p) { QTest::keyClick(p.page->stepper(), k); }; };
    // An undefined expected value marks a case where the file must stay byte-for-byte as it was.
    const QJsonValue nothing(QJsonValue::Undefined);
    // The stepper keeps the count inside 1 to 9. A count already past an end is moved only by the
    // arrow that points back inside: 12 down gives 9 and 0 up gives 1, while 12 up and -3 down
    // write nothing.
    const Case cases[] = {
        {"workspaces off", {{"virtualWorkspacesEnabled", true}}, click(enabledRow), "virtualWorkspacesEnabled", false},
        {"workspaces on", {{"virtualWorkspacesEnabled", false}}, click(enabledRow), "virtualWorkspacesEnabled", true},
        {"auto-create on",
         {{"createWorkspacesAutomatically", false}},
         click(autoRow),
         "createWorkspacesAutomatically",
         true},
        {"auto-create off",
         {{"createWorkspacesAutomatically", true}},
         click(autoRow),
         "createWorkspacesAutomatically",
         false},
        {"up arrow", {{"virtualWorkspaceCount", 4}}, &ShownPage::clickUp, "virtualWorkspaceCount", 5},
        {"down arrow", {{"virtualWorkspaceCount", 4}}, &ShownPage::clickDown, "virtualWorkspaceCount", 3},
        {"Up key", {{"virtualWorkspaceCount", 8}}, key(Qt::Key_Up), "virtualWorkspaceCount", 9},
        {"Down key", {{"virtualWorkspaceCount", 2}}, key(Qt::Key_Down), "virtualWorkspaceCount", 1},
        {"up at 9", {{"virtualWorkspaceCount", 9}}, &ShownPage::clickUp, "virtualWorkspaceCount", nothing},
        {"Up key at 9", {{"virtualWorkspaceCount", 9}}, key(Qt::Key_Up), "virtualWorkspaceCount", nothing},
        {"down at 1", {{"virtualWorkspaceCount", 1}}, &ShownPage::clickDown, "virtualWorkspaceCount", nothing},
        // A stored count out of range: the arrow pointing back in goes to the nearest end.
        {"down from 12", {{"virtualWorkspaceCount", 12}}, &ShownPage::clickDown, "virtualWorkspaceCount", 9},
        {"up from 12", {{"virtualWorkspaceCount", 12}}, &ShownPage::clickUp, "virtualWorkspaceCount", nothing},
        {"up from 0", {{"virtualWorkspaceCount", 0}}, &ShownPage::clickUp, "virtualWorkspaceCount", 1},
        {"down from -3", {{"virtualWorkspaceCount", -3}}, key(Qt::Key_Down), "virtualWorkspaceCount", nothing},
        // While workspaces are off the count and auto-create rows take nothing.
        {"up while off",
         {{"virtualWorkspacesEnabled", false}, {"virtualWorkspaceCount", 4}},
         &ShownPage::clickUp,
         "virtualWorkspaceCount",
         nothing},
        {"auto-create while off",
         {{"virtualWorkspacesEnabled", false}, {"createWorkspacesAutomatically", false}},
         click(autoRow),
         "createWorkspacesAutomatically",
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().update([](LatSettings& s) { s = LatSettings(); });
        handEdit(c.file);
        ShownPage p;
        // Taken after the page is built, so only the action under test can change the file from
        // here on.
        const QByteArray bytesBefore = fileBytes();
        const QJsonObject before = fileObject();
        // If the key already held the expected value, a write and no write would look the same.
        // The hand edit put the key in the file, so its value here is never undefined.
        ASSERT_NE(before.value(c.key), c.expected);
        c.act(p);
        if (c.expected.isUndefined()) {
            EXPECT_EQ(fileBytes(), bytesBefore);
            continue;
        }
        QJsonObject after = fileObject();
        EXPECT_EQ(after.value(c.key), c.expected);
        // Nothing else changed.
        after.insert(c.key, before.value(c.key));
        EXPECT_EQ(after, before);
    }
}

TEST(SettingsWorkspaces, FollowingChangesMadeElsewhereWritesNothing)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    // The update writes settings.json, so the file exists before the watch starts recording it.
    store().update([](LatSettings& s) { s.autoCenter = !s.autoCenter; }); // the file exists

    // What the store wrote, seen before the page (connected later) hears of the change.
    settingstest::StoreWatch watch;
    ShownPage p;
    WorkspacesPage* page = p.page;
    // Each change is paired with the condition that proves the page shows it. Counts are followed
    // by a comma in the body checks so that, for example, "1…7," can't match a longer number.
    const settingstest::ChangeElsewhere changesElsewhere[] = {
        {"count 7", [] { store().update([](LatSettings& s) { s.virtualWorkspaceCount = 7; }); },
         [&] {
             return page->countText()->text() == "7" && page->stepper()->value() == 7
                    && page->cardBody()->text().contains("1\u20267,");
         }},
        {"modifier alt", [] { store().update([](LatSettings& s) { s.modKey = LatSettings::ModKey::alt; }); },
         [&] { return page->cardBody()->text().contains("with \u2325 1\u20267,"); }},
        {"off", [] { store().update([](LatSettings& s) { s.virtualWorkspacesEnabled = false; }); },
         [&] {
             // Turning off must uncheck the switch, disable the count block and draw a single row,
             // all at once.
             return !page->enabledRow()->toggle()->isChecked() && !page->countBlock()->isEnabled()
                    && page->illustration()->rowsDrawn() == 1;
         }},
        {"auto-create on", [] { store().update([](LatSettings& s) { s.createWorkspacesAutomatically = true; }); },
         [&] { return page->autoCreateRow()->toggle()->isChecked(); }},
        {"on", [] { store().update([](LatSettings& s) { s.virtualWorkspacesEnabled = true; }); },
         [&] { return page->countBlock()->isEnabled() && page->illustration()->rowsDrawn() == 4; }},
        {"hand-edited 12",
         [] {
             // handEdit writes the file and reloads the store itself; the page must then show the
             // new count without writing the file again.
             handEdit({{"virtualWorkspaceCount", 12}});
         },
         [&] { return page->countText()->text() == "12" && !page->stepper()->canIncrement(); }},
        {"hand-edited 1",
         [] {
             handEdit({{"virtualWorkspaceCount", 1}});
         },
         [&] { return page->countText()->text() == "1" && page->illustration()->rowsDrawn() == 1; }},
    };
    // Checks that each change brings exactly one store notification, that its condition holds, and
    // that the file still matches what the watch saw once events have run.
    settingstest::expectFollowsWithoutWriting(watch, changesElsewhere);
}

TEST(SettingsWorkspaces, TurningOffDimsTheCountRowsAndKeepsTheirValues)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = true;
        s.virtualWorkspaceCount = 6;
        s.createWorkspacesAutomatically = true;
    });
    ShownPage p;
    WorkspacesPage* page = p.page;
    // At rest and on, the block is drawn with no graphics effect.
    EXPECT_EQ(page->countBlock()->graphicsEffect(), nullptr);

    QTest::mouseClick(page->enabledRow()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(store().settings().virtualWorkspacesEnabled);
    EXPECT_FALSE(page->countBlock()->isEnabled());
    // Waited for, because with reduce motion off the dimming fades in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(page->blockOpacity(), LatTheme::disabledOpacity); }));
    // The count stays in the body and in the count text while the block is dimmed.
    EXPECT_TRUE(page->cardBody()->text().contains("1\u20266,"));
    EXPECT_EQ(page->countText()->text(), "6");

    // Back on: the count and the choice are as they were; the block takes input at once and
    // draws without the effect once the fade lands.
    QTest::mouseClick(page->enabledRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(page->countBlock()->isEnabled());
    // Once the fade back lands, the effect is taken off again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->countBlock()->graphicsEffect() == nullptr; }));
    const LatSettings& s = store().settings();
    EXPECT_EQ(s.virtualWorkspaceCount, 6);
    EXPECT_TRUE(s.createWorkspacesAutomatically);
    EXPECT_TRUE(page->autoCreateRow()->toggle()->isChecked());
    // A count of 6 still draws only 4 rows.
    EXPECT_EQ(page->illustration()->rowsDrawn(), 4);
}

TEST(SettingsWorkspaces, RowsFadeInFromAboveAndLeaveUpwards)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion;
    store().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = true;
        s.virtualWorkspaceCount = 1;
    });
    ShownPage p;
    WorkspaceRowsIllustration* picture = p.page->illustration();
    // One row, at rest, at its centred place.
    EXPECT_EQ(picture->rowTop(0), restingTop(1, 0));

    // In: the new row starts see-through, up to 6 above its place, and comes down.
    p.clickUp();
    // Going from 1 to 2 starts the animation at once.
    ASSERT_TRUE(picture->isAnimating());
    EXPECT_LT(picture->rowOpacity(1), 1);
    EXPECT_LT(picture->rowTop(1), restingTop(2, 1));
    // The new row starts less than 6 above its place, moving down.
    EXPECT_GE(picture->rowTop(1), restingTop(2, 1) - 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isAnimating(); }));
    EXPECT_EQ(picture->rowOpacity(1), 1);
    // The first row has moved to its new place in the re-centred stack of two.
    EXPECT_EQ(picture->rowTop(0), restingTop(2, 0));
    EXPECT_EQ(picture->rowTop(1), restingTop(2, 1));

    // Out: it fades while moving up from where it stood.
    p.clickDown();
    ASSERT_TRUE(picture->isAnimating());
    // Where row 1 stood with two rows, before it starts to leave.
    const qreal leftFrom = restingTop(2, 1);
    // Polled until the move is under way: fading and already above where it stood.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->rowOpacity(1) < 1 && picture->rowTop(1) < leftFrom; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isAnimating(); }));
    EXPECT_EQ(picture->rowOpacity(1), 0);
    // The remaining row is centred again for a single row.
    EXPECT_EQ(picture->rowTop(0), restingTop(1, 0));

    // Turning workspaces on from off brings the rows back the same way; a change while the
    // rows move takes them from where they are.
    store().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = false;
        s.virtualWorkspaceCount = 4;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isAnimating(); }));
    // Switching on grows the picture from 1 row to 4 rows, and the rows start to move.
    QTest::mouseClick(p.page->enabledRow()->toggle(), Qt::LeftButton);
    ASSERT_TRUE(picture->isAnimating());
    // Changed while the rows are moving: the rows end at 3, with the fourth row see-through, and
    // no row is left halfway.
    store().update([](LatSettings& s) { s.virtualWorkspaceCount = 3; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isAnimating(); }));
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(picture->rowOpacity(r), r < 3 ? 1.0 : 0.0) << r;
        if (r < 3) {
            EXPECT_EQ(picture->rowTop(r), restingTop(3, r)) << r;
        }
    }

    // Reduce motion: in place at once.
    reduceMotion->setOn(true);
    p.clickUp();
    EXPECT_FALSE(picture->isAnimating());
    EXPECT_EQ(picture->rowOpacity(3), 1);
    EXPECT_EQ(picture->rowTop(3), restingTop(4, 3));
    // Turned off again, so that what follows holds with motion allowed.
    reduceMotion->setOn(false);

    // Hidden: nothing runs, and it is in place when it comes back.
    p.window.hide();
    store().update([](LatSettings& s) { s.virtualWorkspaceCount = 1; });
    EXPECT_FALSE(picture->isAnimating());
    EXPECT_EQ(picture->rowOpacity(1), 0);
    EXPECT_EQ(picture->rowTop(0), restingTop(1, 0));

    // Hiding while it moves lands it.
    p.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.window));
    // Shown again, the change to 4 rows animates, and hiding the window mid-move lands it.
    store().update([](LatSettings& s) { s.virtualWorkspaceCount = 4; });
    ASSERT_TRUE(picture->isAnimating());
    p.window.hide();
    EXPECT_FALSE(picture->isAnimating());
    EXPECT_EQ(picture->rowOpacity(3), 1);
}

TEST(SettingsWorkspaces, KeyboardReachesEveryControlInOrder)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = true;
        s.virtualWorkspaceCount = 4;
        s.createWorkspacesAutomatically = false;
    });
    ShownPage p;
    WorkspacesPage* page = p.page;
    // The three tab stops while workspaces are on: the enabled switch, then the stepper, then the
    // auto-create switch.
    const QList<QWidget*> order{page->enabledRow()->toggle(), page->stepper(), page->autoCreateRow()->toggle()};
    // expectTabWalk asserts inside a void helper, which only leaves the helper, so the test is
    // stopped here.
    ASSERT_NO_FATAL_FAILURE(settingstest::expectTabWalk(p.window, order));

    // Two presses of Up take the count from 4 to 6.
    page->stepper()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->stepper(), Qt::Key_Up);
    QTest::keyClick(page->stepper(), Qt::Key_Up);
    EXPECT_EQ(store().settings().virtualWorkspaceCount, 6);
    EXPECT_EQ(page->countText()->text(), "6");
    page->autoCreateRow()->toggle()->setFocus(Qt::TabFocusReason);
    // Space checks the auto-create switch.
    QTest::keyClick(page->autoCreateRow()->toggle(), Qt::Key_Space);
    EXPECT_TRUE(store().settings().createWorkspacesAutomatically);
    page->enabledRow()->toggle()->setFocus(Qt::TabFocusReason);
    // Return turns the enabled switch off.
    QTest::keyClick(page->enabledRow()->toggle(), Qt::Key_Return);
    EXPECT_FALSE(store().settings().virtualWorkspacesEnabled);

    // With workspaces off the switch is the only stop.
    QTest::keyClick(page->enabledRow()->toggle(), Qt::Key_Tab);
    // Tab comes back to the same switch, since the stepper and the other switch are disabled while
    // off.
    EXPECT_EQ(QApplication::focusWidget(), page->enabledRow()->toggle());
}

TEST(SettingsWorkspaces, ScreenReaderSeesEachControlsRoleNameAndState)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    store().update([](LatSettings& s) {
        s.virtualWorkspacesEnabled = true;
        s.virtualWorkspaceCount = 8;
        s.createWorkspacesAutomatically = false;
    });
    ShownPage p;
    WorkspacesPage* page = p.page;

    struct Switch
    {
        SettingsToggleRow* row;
        QString name;
        bool checked;
    };
    const Switch switches[] = {{page->enabledRow(), "Virtual workspaces", true},
                               {page->autoCreateRow(), "Create workspaces automatically", false}};
    for (const Switch& c : switches) {
        QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(c.row->toggle());
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
        EXPECT_EQ(toggle->text(QAccessible::Name), c.name);
        EXPECT_EQ(toggle->state().checked, c.checked);
    }

    QAccessibleInterface* stepper = QAccessible::queryAccessibleInterface(page->stepper());
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(stepper->role(), QAccessible::SpinBox);
    EXPECT_EQ(stepper->text(QAccessible::Name), "Number of workspaces");
    // The value is read out as the stored count.
    EXPECT_EQ(stepper->text(QAccessible::Value), "8");
    EXPECT_TRUE(stepper->state().focusable);
    QAccessibleValueInterface* value = stepper->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toLongLong(), 8);
    // The reader is given the same range the stepper keeps, 1 to 9.
    EXPECT_EQ(value->minimumValue().toLongLong(), 1);
    EXPECT_EQ(value->maximumValue().toLongLong(), 9);
    QAccessibleActionInterface* actions = stepper->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    // Increasing from 8 writes 9 to the store.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(store().settings().virtualWorkspaceCount, 9);
    EXPECT_EQ(stepper->text(QAccessible::Value), "9");
    // At the top there is nothing to increase.
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    // At 9 decrease is still offered, and it writes 8.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(store().settings().virtualWorkspaceCount, 8);
    // A value past the top is written as 9.
    value->setCurrentValue(42);
    EXPECT_EQ(store().settings().virtualWorkspaceCount, 9);

    // The picture is not read.
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(page->illustration());
    ASSERT_NE(picture, nullptr);
    // The picture is there, but a reader is told it is invisible.
    EXPECT_TRUE(picture->state().invisible);

    // Off: the stepper and the second switch say they are disabled and can't be moved.
    QTest::mouseClick(page->enabledRow()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(stepper->state().disabled);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page->autoCreateRow()->toggle())->state().disabled);
    // While off, neither the decrease action nor setting a value changes the stored 9.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    value->setCurrentValue(2);
    EXPECT_EQ(store().settings().virtualWorkspaceCount, 9);
}

TEST(SettingsWorkspaces, PagePictures)
{
    LatScopedFake<LatReduceMotionService, FakeReduceMotion> reduceMotion(true);
    kit::Appearance appearance(false);
    // Applied one after another on the same store, so "off" keeps the count of 2 left by "two".
    // Each dark/light pass starts again at "default".
    const settingstest::PictureState states[] = {
        {"default", [](LatSettings& s) { s = LatSettings(); }},
        {"nine", [](LatSettings& s) { s.virtualWorkspaceCount = 9; }},
        {"two", [](LatSettings& s) { s.virtualWorkspaceCount = 2; }},
        {"off", [](LatSettings& s) { s.virtualWorkspacesEnabled = false; }},
    };
    // 680 × 460 window: the page area beside the sidebar is about 475 wide.
    const settingstest::PictureSize sizes[] = {{"wide", {640, 760}}, {"narrow", {475, 900}}};
    // Builds a fresh page for each picture, checks that its column fits, then checks that the
    // picture keeps its fixed size and that the card's texts stand at least 20 to its right, the
    // body ends 12 inside the card's right edge and the picture starts 12 below the card's top.
    const auto shoot = [&](QSize size, const QString& file) {
        ShownPage p(size);
        QWidget* column = p.page->column();
        ASSERT_NO_FATAL_FAILURE(settingstest::expectColumnFits(column));
        // The picture keeps its size and the texts stand beside it, inside the card.
        WorkspaceRowsIllustration* picture = p.page->illustration();
        EXPECT_EQ(picture->size(), WorkspaceRowsIllustration::frameSize);
        const QRect pictureRect = geometryIn(picture, column);
        const QRect body = geometryIn(p.page->cardBody(), column);
        const QRect card = geometryIn(picture->parentWidget(), column);
        EXPECT_GE(body.left(), pictureRect.right() + 20);
        EXPECT_LE(body.right(), card.right() - 12);
        EXPECT_GE(pictureRect.top(), card.top() + 12);
        kit::saveArtifact(kit::render(p.window, 2), file);
    };
    settingstest::forEachPicture(appearance, QStringLiteral("settings-workspaces"), states, sizes, shoot);
    // The picture alone, at a count of 12 (past the top of the stepper), in both light and dark.
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        ShownPage p;
        // The count is changed after the page is built, so the picture follows a change from the
        // store; with reduce motion on it lands at once.
        store().update([](LatSettings& s) {
            s = LatSettings();
            s.virtualWorkspaceCount = 12;
        });
        kit::saveArtifact(kit::render(*p.page->illustration(), 4),
                          QStringLiteral("settings-workspaces-picture-%1.png").arg(dark ? "dark" : "light"));
    }
}
