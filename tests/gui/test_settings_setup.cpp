// The Mac setup page built alone over a checker fed by hand-made snapshots: the summary and the
// groups, "Check again", each row's pieces and buttons, following new lists, keyboard and
// screen-reader access, and pictures.
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatStatusDot.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "SettingsWindow/LatAboutContent.h"
#include "SettingsWindow/SettingsDivider.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SetupSettingsView.h"
#include "support/LatAccessibleEvents.h"
#include "test_kit_support.h"
#include "unit/test_setup_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

using Status = SetupCheckItem::Status;
using Kind = LatPillButtonStyle::Kind;

const QString ellipsis = QString::fromUtf8("…");

// Spaces kept in order (the system's default rearranges them): nothing in the way.
void calm(CheckerRig& r) { r.reader->table.insert("com.apple.dock/mru-spaces", false); }

// A checker and the page over it, shown at the settings window's page size.
struct ShownPage
{
    explicit ShownPage(std::function<void(CheckerRig&)> arrange = {}, QSize size = {640, 1000})
    {
        calm(rig);
        if (arrange)
            arrange(rig);
        page = std::make_unique<SetupSettingsView>(rig.checker);
        page->resize(size);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // The check that showing starts runs right after the first frame.
        EXPECT_TRUE(QTest::qWaitFor([this] { return rig.snapshots > 0 && !rig.checker.isChecking(); }, 5000));
    }
    CheckerRig rig;
    std::unique_ptr<SetupSettingsView> page;

    QList<SetupSettingsRow*> rows() const { return page->problemRows() + page->fineRows(); }
    SetupSettingsRow* row(const QString& id) const
    {
        for (SetupSettingsRow* r : rows()) {
            if (r->item().id == id)
                return r;
        }
        return nullptr;
    }
};

QStringList ids(const QList<SetupSettingsRow*>& rows)
{
    QStringList list;
    for (const SetupSettingsRow* row : rows)
        list << row->item().id;
    return list;
}

SetupEnvironment::WindowManager manager(const QString& name, std::function<void()> quit = {})
{
    return {QStringLiteral("wm-") + name.toLower(), name, std::move(quit)};
}

void stageManagerOn(CheckerRig& r) { r.reader->table.insert("com.apple.WindowManager/GloballyEnabled", true); }
void spacesRearrange(CheckerRig& r) { r.reader->table.insert("com.apple.dock/mru-spaces", true); }

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

QByteArray settingsBytes()
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(LatPaths::settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SetupPage, SummaryAndGroupsFollowTheChecker)
{
    struct Case
    {
        const char* what;
        std::function<void(CheckerRig&)> arrange;
        QString summary;
        LatColor color;
        QStringList problems; // row ids, in order
        QString fineTitle;    // empty: no second group
    };
    const QStringList calmIds{"accessibility", "stage", "mru-spaces", "displays", "wm", "login"};
    const Case cases[] = {
        {"nothing in the way", {}, "Your Mac is ready", LatTheme::success, {}, "Everything checked"},
        {"one problem", stageManagerOn, "One thing to look at", LatTheme::warning, {"stage"}, "All good"},
        {"several problems",
         [](CheckerRig& r) {
             stageManagerOn(r);
             spacesRearrange(r);
             r.env.windowManagers = {manager("Tiler")};
         },
         "3 things to look at",
         LatTheme::warning,
         {"stage", "mru-spaces", "wm-tiler"},
         "All good"},
        {"Accessibility missing beats the rest",
         [](CheckerRig& r) {
             r.env.accessibilityTrusted = false;
             stageManagerOn(r);
         },
         "Lattimo can't tile until this is fixed",
         LatTheme::danger,
         {"accessibility", "stage"},
         "All good"},
        {"Accessibility missing alone",
         [](CheckerRig& r) { r.env.accessibilityTrusted = false; },
         "Lattimo can't tile until this is fixed",
         LatTheme::danger,
         {"accessibility"},
         "All good"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPage shown(c.arrange);
        SetupSettingsView& page = *shown.page;
        EXPECT_EQ(page.summaryText()->text(), c.summary);
        EXPECT_EQ(page.summaryDot()->color(), c.color);
        EXPECT_FALSE(page.summaryDot()->pings());
        EXPECT_TRUE(page.checkAgainButton()->isEnabled());

        EXPECT_EQ(ids(page.problemRows()), c.problems);
        ASSERT_EQ(page.problemsGroup() != nullptr, !c.problems.isEmpty());
        if (page.problemsGroup()) {
            EXPECT_EQ(page.problemsGroup()->title(), "Needs a look");
            EXPECT_EQ(page.problemsGroup()->footer(), "");
        }
        ASSERT_NE(page.fineGroup(), nullptr);
        EXPECT_EQ(page.fineGroup()->title(), c.fineTitle);
        EXPECT_EQ(page.fineGroup()->footer(), "Lattimo checks again whenever you come back to it.");
        // Every item shows exactly once, fine ones in the checker's order.
        QStringList fineIds;
        for (const SetupCheckItem& item : shown.rig.checker.items()) {
            if (!c.problems.contains(item.id))
                fineIds << item.id;
        }
        EXPECT_EQ(ids(page.fineRows()), fineIds);
        EXPECT_EQ(page.problemRows().size() + page.fineRows().size(), shown.rig.checker.items().size());
        // Each group's card: a divider between two rows, none before the first.
        for (SettingsGroup* group : {page.problemsGroup(), page.fineGroup()}) {
            if (!group)
                continue;
            const QList<SetupSettingsRow*> rows = group->card()->findChildren<SetupSettingsRow*>();
            EXPECT_EQ(group->card()->findChildren<SettingsDivider*>().size(), rows.size() - 1);
        }
    }
}

TEST(SetupPage, BeforeTheFirstCheckAndOnEachShow)
{
    CheckerRig rig;
    calm(rig);
    SetupSettingsView page(rig.checker);
    // Not shown yet: nothing checked, nothing listed.
    EXPECT_EQ(rig.snapshots, 0);
    EXPECT_EQ(page.summaryText()->text(), "Checking your Mac" + ellipsis);
    EXPECT_EQ(page.summaryDot()->color(), LatTheme::muted);
    EXPECT_EQ(page.problemsGroup(), nullptr);
    EXPECT_EQ(page.fineGroup(), nullptr);

    page.resize(640, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 1; }, 5000));
    EXPECT_EQ(page.summaryText()->text(), "Your Mac is ready");

    // Coming back to the page shows the last check's rows at once, without checking within
    // the switch; the check follows the first frame and the page shows what it finds.
    page.hide();
    stageManagerOn(rig);
    page.show();
    EXPECT_EQ(rig.snapshots, 1) << "no check inside the show";
    EXPECT_EQ(page.summaryText()->text(), "Your Mac is ready");
    ASSERT_NE(page.fineGroup(), nullptr);
    EXPECT_TRUE(page.problemRows().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 2; }, 5000));
    EXPECT_EQ(page.summaryText()->text(), "One thing to look at");
    EXPECT_EQ(ids(page.problemRows()), QStringList{"stage"});

    // Shown and hidden again before its check ran: nothing is checked for it.
    page.hide();
    page.show();
    page.hide();
    EXPECT_FALSE(QTest::qWaitFor([&] { return rig.snapshots > 2; }, 300));
}

TEST(SetupPage, CheckAgainWaitsAndCountsOnce)
{
    ShownPage shown;
    SetupSettingsView& page = *shown.page;
    SettingsPillButton* button = page.checkAgainButton();
    ASSERT_TRUE(kit::focusFirstTabStop(*page.window()));
    button->setFocus(Qt::TabFocusReason);
    const int before = shown.rig.snapshots;
    // What the delayed check will find.
    stageManagerOn(shown.rig);

    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(shown.rig.checker.isChecking());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(page.summaryDot()->pings());
    EXPECT_TRUE(accessible(button)->state().disabled);
    // The focus doesn't slip on to the next control, where a second Space would press a fix.
    QWidget* holder = QApplication::focusWidget();
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(holder));
    EXPECT_FALSE(holder && qobject_cast<LatSelectableText*>(holder));
    // It is the summary text: a screen reader reads the line, not an unnamed row.
    EXPECT_EQ(holder, page.summaryText());
    QAccessibleInterface* held = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->text(QAccessible::Name), "Your Mac is ready");
    EXPECT_TRUE(held->state().focused);
    // Second presses while it waits, by keyboard, mouse and screen reader: no further check.
    QTest::keyClick(holder ? holder : button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown.rig.snapshots, before);
    EXPECT_EQ(page.summaryText()->text(), "Your Mac is ready");

    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.rig.checker.isChecking(); }, 5000));
    EXPECT_GE(clock.elapsed(), LatSetupChecker::recheckDelay.count());
    EXPECT_EQ(shown.rig.snapshots, before + 1);
    EXPECT_EQ(page.summaryText()->text(), "One thing to look at");
    EXPECT_FALSE(page.summaryDot()->pings());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->hasFocus());
    // Nothing else runs later.
    EXPECT_FALSE(QTest::qWaitFor([&] { return shown.rig.snapshots > before + 1; }, 500));
}

// What a screen reader hears of "Check again": the summary that holds the focus meanwhile is
// read as it arrives there and again when the check changes it, then the focus is back on the
// button and the summary is said. A check started with the focus elsewhere leaves it there and
// says what it found.
TEST(SetupPage, CheckAgainTellsAScreenReaderWhatItFound)
{
    struct Case
    {
        const char* what;
        std::function<void(CheckerRig&)> change; // what the check will find
        bool fromKeyboard;
        QStringList focusReads;
        QStringList announcements;
    };
    const QString again = "Check again";
    const Case cases[] = {
        {"a new finding",
         stageManagerOn,
         true,
         {"Your Mac is ready", "One thing to look at", again},
         {"One thing to look at"}},
        {"the same finding", {}, true, {"Your Mac is ready", again}, {"Your Mac is ready"}},
        {"clicked, the focus elsewhere", {}, false, {}, {"Your Mac is ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPage shown;
        SetupSettingsView& page = *shown.page;
        SettingsPillButton* button = page.checkAgainButton();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
        QWidget* elsewhere = shown.rows().first()->fixText();
        (c.fromKeyboard ? static_cast<QWidget*>(button) : elsewhere)->setFocus(Qt::TabFocusReason);
        if (c.change)
            c.change(shown.rig);

        LatAccessibleEvents events;
        if (c.fromKeyboard)
            QTest::keyClick(button, Qt::Key_Space);
        else
            button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.rig.checker.isChecking(); }, 5000));
        EXPECT_EQ(events.focusReads(), c.focusReads);
        EXPECT_EQ(events.announcements(), c.announcements);
        EXPECT_EQ(QApplication::focusWidget(), c.fromKeyboard ? static_cast<QWidget*>(button) : elsewhere);
        // Each read again is a new object, else a reader would skip it as the focus it has.
        const auto focus = events.of(QAccessible::Focus);
        for (qsizetype i = 1; i < focus.size(); ++i)
            EXPECT_NE(focus[i].id, focus[i - 1].id);
        // The announcement comes after the focus is back, so the button's reading can't cut it.
        if (!c.announcements.isEmpty() && !focus.isEmpty()) {
            const auto& all = events.events();
            const auto last = std::find_if(all.crbegin(), all.crend(), [](const LatAccessibleEvents::Event& e) {
                return e.type == QAccessible::Focus;
            });
            const auto said = std::find_if(all.crbegin(), all.crend(), [](const LatAccessibleEvents::Event& e) {
                return e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification;
            });
            EXPECT_LT(said - all.crbegin(), last - all.crbegin());
        }
    }
}

// Tab through the rows as a screen reader hears it: each stop reads something the one before
// didn't, and nothing reads the same words as its name and its description.
TEST(SetupPage, EachStopReadsWhatItAdds)
{
    ShownPage shown([](CheckerRig& r) {
        r.env.accessibilityTrusted = false;
        stageManagerOn(r);
    });
    SetupSettingsView& page = *shown.page;
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.window()));
    page.checkAgainButton()->setFocus(Qt::TabFocusReason);
    LatAccessibleEvents events;
    int stops = 1;
    for (SetupSettingsRow* row : shown.rows())
        stops += 1 + (row->actionButton() ? 1 : 0) + (row->fixButton() ? 1 : 0);
    for (int i = 1; i < stops; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    SetupSettingsRow* a11y = shown.row("accessibility");
    SetupSettingsRow* stage = shown.row("stage");
    const QStringList expected{
        a11y->item().fix,
        "Add Lattimo to the list",
        "Fix" + ellipsis + " | Open Accessibility",
        stage->item().fix,
        "Fix" + ellipsis + " | Open Desktop & Dock",
        shown.row("mru-spaces")->item().fix,
    };
    const QStringList reads = events.focusReads();
    ASSERT_GE(reads.size(), expected.size());
    EXPECT_EQ(reads.mid(0, expected.size()), expected);
    EXPECT_EQ(accessible(stage)->text(QAccessible::Name), "Stage Manager is on. Warning. Affects: The row of windows");

    // As the focus enters a group, Orca reads the group's name and then every label inside it
    // that isn't named like its parent: the stop's own text must not be one of them.
    std::function<void(QAccessibleInterface*, QStringList&)> innerLabels
        = [&](QAccessibleInterface* node, QStringList& out) {
              for (int i = 0; i < node->childCount(); ++i) {
                  QAccessibleInterface* child = node->child(i);
                  const QString name = child->text(QAccessible::Name);
                  if (child->role() == QAccessible::StaticText && name != child->parent()->text(QAccessible::Name))
                      out << name;
                  innerLabels(child, out);
              }
          };
    for (const LatAccessibleEvents::Event& e : events.of(QAccessible::Focus)) {
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_NE(e.name, e.description);
        QWidget* stop = qobject_cast<QWidget*>(e.object.data());
        ASSERT_NE(stop, nullptr);
        SetupSettingsRow* row = nullptr;
        for (QWidget* w = stop->parentWidget(); w && !row; w = w->parentWidget())
            row = qobject_cast<SetupSettingsRow*>(w);
        if (!row)
            continue;
        QStringList inner;
        innerLabels(accessible(row), inner);
        EXPECT_FALSE(inner.contains(e.name)) << "read on the way in and again as the focus";
    }
}

TEST(SetupPage, RowPieces)
{
    auto item = [](Status status, bool url, const QString& action) {
        SetupCheckItem it;
        it.id = "x";
        it.status = status;
        it.title = "A & <b>title</b>";
        it.affects = "Swipes";
        it.fix = "Do this & <i>that</i>.";
        if (url) {
            it.fixURL = QUrl("x-apple.systempreferences:pane");
            it.fixLabel = "Open Pane";
        }
        if (!action.isEmpty())
            it.fixAction = SetupCheckItem::FixAction{action, [] {}};
        return it;
    };
    struct Case
    {
        const char* what;
        SetupCheckItem item;
        LatColor dot;
        bool pings;
        bool affects;
        QString action;              // empty: no in-app fix button
        std::optional<Kind> fixKind; // none: no "Fix…"
    };
    const Case cases[] = {
        {"fine, plain", item(Status::ok, false, {}), LatTheme::success, false, false, {}, {}},
        {"fine with both fixes", item(Status::ok, true, "Do it"), LatTheme::success, false, false, {}, Kind::secondary},
        {"warning with both fixes", item(Status::warning, true, "Do it"), LatTheme::warning, false, true, "Do it",
         Kind::primary},
        {"warning with an action only",
         item(Status::warning, false, "Quit it"),
         LatTheme::warning,
         false,
         true,
         "Quit it",
         {}},
        {"missing with both fixes", item(Status::missing, true, "Add it"), LatTheme::danger, true, true, "Add it",
         Kind::primary},
        {"info with a pane", item(Status::info, true, {}), LatTheme::muted, false, false, {}, Kind::secondary},
        {"warning with the plain label",
         [&] {
             SetupCheckItem it = item(Status::warning, true, {});
             it.fixLabel = "Fix" + ellipsis;
             return it;
         }(),
         LatTheme::warning,
         false,
         true,
         {},
         Kind::primary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupSettingsRow row(c.item);
        row.resize(560, row.heightForWidth(560));
        row.show();
        EXPECT_EQ(row.dot()->color(), c.dot);
        EXPECT_EQ(row.dot()->pings(), c.pings);
        EXPECT_EQ(row.dot()->dotSize(), 7);
        // Outside texts stay as written.
        EXPECT_EQ(row.titleText()->text(), c.item.title);
        EXPECT_EQ(row.fixText()->text(), c.item.fix);
        EXPECT_EQ(row.fixText()->textFormat(), Qt::PlainText);
        ASSERT_EQ(row.affectsText() != nullptr, c.affects);
        if (c.affects) {
            EXPECT_EQ(row.affectsText()->text(), "Affects: Swipes");
        }
        ASSERT_EQ(row.actionButton() != nullptr, !c.action.isEmpty());
        if (row.actionButton()) {
            EXPECT_EQ(row.actionButton()->text(), c.action);
            EXPECT_EQ(row.actionButton()->style().kind, Kind::secondary);
        }
        ASSERT_EQ(row.fixButton() != nullptr, c.fixKind.has_value());
        if (row.fixButton()) {
            EXPECT_EQ(row.fixButton()->text(), "Fix" + ellipsis);
            EXPECT_EQ(row.fixButton()->style().kind, *c.fixKind);
            // What the button adds to its own word: the pane's name, else nothing.
            const QString adds = c.item.fixLabel == row.fixButton()->text() ? QString() : c.item.fixLabel;
            EXPECT_EQ(row.fixButton()->toolTip(), adds);
            EXPECT_EQ(accessible(row.fixButton())->text(QAccessible::Description), adds);
        }
        // The row's name carries what only the row shows, while the item needs a look.
        EXPECT_EQ(accessible(&row)->text(QAccessible::Name),
                  c.affects ? c.item.title + ". " + SetupSettingsRow::statusName(c.item.status) + ". Affects: Swipes"
                            : c.item.title);
        // The action comes first, both at the top right, beside the texts without touching them.
        if (row.actionButton() && row.fixButton()) {
            EXPECT_LT(row.actionButton()->geometry().right(), row.fixButton()->geometry().left());
        }
        for (QWidget* button : {static_cast<QWidget*>(row.actionButton()), static_cast<QWidget*>(row.fixButton())}) {
            if (!button)
                continue;
            EXPECT_EQ(button->y(), SetupSettingsRow::verticalPadding);
            EXPECT_GE(button->x() - row.fixText()->geometry().right(), SetupSettingsRow::spacing);
            EXPECT_LE(button->geometry().right(), row.width() - 1);
        }
        EXPECT_EQ(row.titleText()->y(), SetupSettingsRow::verticalPadding);
        EXPECT_EQ(row.dot()->y(), SetupSettingsRow::verticalPadding + SetupSettingsRow::dotTopPadding);
    }
}

TEST(SetupPage, ButtonsRunTheirFixes)
{
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    int quits = 0;
    ShownPage shown([&](CheckerRig& r) {
        r.env.accessibilityTrusted = false;
        r.env.swipeEnabled = true;
        r.env.swipeFingers = 4; // the system's own four-finger swipe: three would be free
        r.env.screenFrames << QRectF(1440, 0, 1440, 900);
        r.reader->table.insert("com.apple.spaces/spans-displays", true);
        r.env.loginItem = SetupEnvironment::LoginItem::requiresApproval;
        r.env.windowManagers = {manager("Tiler", [&] { ++quits; })};
    });
    const QByteArray settingsBefore = settingsBytes();

    // Every pane button, on the page, hands its address to the link service; nothing else
    // happens.
    struct Case
    {
        const char* id;
        QString url;
    };
    const Case panes[] = {
        {"accessibility", LatSetupChecker::accessibilityURL},
        {"swipe", LatSetupChecker::trackpadURL},
        {"spaces", LatSetupChecker::desktopDockURL},
        {"login", LatSetupChecker::loginItemsURL},
    };
    for (const Case& c : panes) {
        SCOPED_TRACE(c.id);
        SetupSettingsRow* row = shown.row(c.id);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->fixButton(), nullptr);
        links->opened.clear();
        QTest::mouseClick(row->fixButton(), Qt::LeftButton, {}, row->fixButton()->rect().center());
        EXPECT_EQ(links->opened, QList<QUrl>{QUrl(c.url)});
    }
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(settingsBytes(), settingsBefore);

    // The in-app fixes run: the other finger count is written, the other manager is asked to quit.
    SetupSettingsRow* swipe = shown.row("swipe");
    ASSERT_NE(swipe->actionButton(), nullptr);
    EXPECT_EQ(swipe->actionButton()->text(), "Use 3 fingers instead");
    QTest::mouseClick(swipe->actionButton(), Qt::LeftButton, {}, swipe->actionButton()->rect().center());
    EXPECT_EQ(LatSettingsStore::shared().settings().swipeFingers, 3);
    EXPECT_EQ(QJsonDocument::fromJson(settingsBytes()).object().value("swipeFingers").toInt(), 3);

    SetupSettingsRow* tiler = shown.row("wm-tiler");
    ASSERT_NE(tiler->actionButton(), nullptr);
    QTest::mouseClick(tiler->actionButton(), Qt::LeftButton, {}, tiler->actionButton()->rect().center());
    EXPECT_EQ(quits, 1);
}

TEST(SetupPage, FollowsEachNewListAndKeepsTheKeyboardsPlace)
{
    ShownPage shown([](CheckerRig& r) {
        stageManagerOn(r);
        r.env.windowManagers = {manager("Tiler")};
    });
    SetupSettingsView& page = *shown.page;
    CheckerRig& rig = shown.rig;
    ASSERT_TRUE(kit::focusFirstTabStop(*page.window()));

    // A fix that removes its own problem and checks at once, from inside its button's click.
    SetupSettingsRow* tiler = shown.row("wm-tiler");
    rig.env.windowManagers = {manager("Tiler", [&] {
        rig.env.windowManagers.clear();
        rig.checker.check();
    })};
    rig.checker.check(); // the same rows: the button now runs the newer snapshot's quit
    ASSERT_EQ(shown.row("wm-tiler"), tiler);
    tiler->actionButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tiler->actionButton(), Qt::Key_Space);
    EXPECT_EQ(ids(page.problemRows()), QStringList{"stage"});
    EXPECT_EQ(page.summaryText()->text(), "One thing to look at");
    // The row went with its button: the keyboard starts again at "Check again".
    EXPECT_TRUE(page.checkAgainButton()->hasFocus());

    // A problem that is solved moves to the second group, which is now "Everything checked";
    // the focus on its pane button stays with the item.
    SetupSettingsRow* stage = shown.row("stage");
    stage->fixButton()->setFocus(Qt::TabFocusReason);
    rig.reader->table.remove("com.apple.WindowManager/GloballyEnabled");
    rig.checker.check();
    EXPECT_EQ(page.problemsGroup(), nullptr);
    EXPECT_EQ(page.fineGroup()->title(), "Everything checked");
    EXPECT_EQ(page.summaryText()->text(), "Your Mac is ready");
    ASSERT_NE(shown.row("stage"), nullptr);
    EXPECT_EQ(shown.row("stage")->fixButton(), nullptr);
    EXPECT_TRUE(shown.row("stage")->fixText()->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.findChildren<SettingsGroup*>().size() == 1; }));
}

TEST(SetupPage, KeyboardAndScreenReader)
{
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    ShownPage shown([](CheckerRig& r) {
        r.env.accessibilityTrusted = false;
        r.env.loginItem = SetupEnvironment::LoginItem::requiresApproval;
    });
    SetupSettingsView& page = *shown.page;
    ASSERT_TRUE(kit::focusFirstTabStop(*page.window()));

    // Tab goes through the summary's button, then each row's text and buttons, top to bottom.
    QList<QWidget*> expected{page.checkAgainButton()};
    for (SetupSettingsRow* row : shown.rows()) {
        expected << row->fixText();
        if (row->actionButton())
            expected << row->actionButton();
        if (row->fixButton())
            expected << row->fixButton();
    }
    page.checkAgainButton()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops{QApplication::focusWidget()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    EXPECT_EQ(stops, expected);

    // Return on a focused "Fix…" opens its pane.
    SetupSettingsRow* a11y = shown.row("accessibility");
    a11y->fixButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(a11y->fixButton(), Qt::Key_Return);
    EXPECT_EQ(links->opened, QList<QUrl>{QUrl(LatSetupChecker::accessibilityURL)});

    // The fix text: selectable and copyable from the keyboard, and by the mouse.
    LatSelectableText* fix = a11y->fixText();
    fix->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fix, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fix->selectedText(), a11y->item().fix);
    QTest::keyClick(fix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), a11y->item().fix);
    fix->setSelection(0, 0);
    QTest::mouseDClick(fix, Qt::LeftButton, {}, QPoint(4, fix->height() / 2));
    EXPECT_TRUE(fix->hasSelectedText());
    // A re-check that finds the same keeps the rows, and with them the selection.
    page.checkAgainButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.rig.checker.isChecking(); }, 5000));
    EXPECT_EQ(shown.row("accessibility"), a11y);
    EXPECT_TRUE(fix->hasSelectedText());

    // A screen reader: each row a group named by its title (and, needing a look, its status and
    // what it affects), with the status, the texts and the buttons inside.
    QAccessibleInterface* row = accessible(a11y);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::Grouping);
    EXPECT_EQ(row->text(QAccessible::Name),
              a11y->item().title + ". Missing. Affects: Everything: moving windows, shortcuts and swipes");
    QAccessibleInterface* dot = accessible(a11y->dot());
    EXPECT_EQ(dot->role(), QAccessible::Graphic);
    EXPECT_EQ(dot->text(QAccessible::Name), "Missing");
    EXPECT_FALSE(dot->state().invisible);
    EXPECT_EQ(dot->parent()->object(), a11y);
    EXPECT_EQ(accessible(a11y->fixText())->text(QAccessible::Name), a11y->item().fix);
    // The fix text's box is named like it, and is in the row.
    QAccessibleInterface* box = accessible(a11y->fixText())->parent();
    EXPECT_EQ(box->role(), QAccessible::Client);
    EXPECT_EQ(box->text(QAccessible::Name), a11y->item().fix);
    EXPECT_EQ(box->parent()->object(), a11y);

    struct Button
    {
        QWidget* widget;
        QString name;
        QString description;
    };
    SetupSettingsRow* login = shown.row("login");
    const Button buttons[] = {
        {page.checkAgainButton(), "Check again", ""},
        {a11y->actionButton(), "Add Lattimo to the list", ""},
        {a11y->fixButton(), "Fix" + ellipsis, "Open Accessibility"},
        {login->fixButton(), "Fix" + ellipsis, "Open Login Items"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name.toStdString());
        ASSERT_NE(b.widget, nullptr);
        QAccessibleInterface* face = accessible(b.widget);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), b.name);
        EXPECT_EQ(face->text(QAccessible::Description), b.description);
        EXPECT_TRUE(face->state().focusable);
        EXPECT_FALSE(face->state().disabled);
    }
    EXPECT_EQ(accessible(shown.row("stage")->dot())->text(QAccessible::Name), "OK");
    EXPECT_EQ(accessible(login->dot())->text(QAccessible::Name), "Information");
}

TEST(SetupPage, Pictures)
{
    struct Size
    {
        const char* name;
        QSize size;
    };
    // 680 × 460 window: the page area beside the sidebar is about 475 wide.
    const Size sizes[] = {{"wide", {640, 1300}}, {"narrow", {475, 1500}}};
    for (const Size& size : sizes) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(size.name) + (dark ? " dark" : " light"));
            kit::Appearance appearance(dark);
            ShownPage shown(
                [](CheckerRig& r) {
                    r.env.accessibilityTrusted = false;
                    r.env.swipeEnabled = true;
                    r.env.swipeFingers = 4;
                    r.env.loginItem = SetupEnvironment::LoginItem::requiresApproval;
                    r.env.windowManagers = {manager("Tiler")};
                    stageManagerOn(r);
                },
                size.size);
            SetupSettingsView& page = *shown.page;
            QWidget* column = page.column();
            ASSERT_TRUE(QTest::qWaitFor([&] { return column->height() >= column->heightForWidth(column->width()); }));
            EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 0);

            // Nothing cut or overlapping: every piece of a row inside it, the buttons clear of
            // the texts, each text as tall as its lines.
            auto rectIn = [column](const QWidget* w) { return QRect(w->mapTo(column, QPoint()), w->size()); };
            for (SetupSettingsRow* row : shown.rows()) {
                SCOPED_TRACE(row->item().id.toStdString());
                const QRect rowRect = rectIn(row);
                QList<QWidget*> texts{row->titleText(), row->fixText()};
                if (row->affectsText())
                    texts << row->affectsText();
                for (QWidget* text : texts) {
                    EXPECT_TRUE(rowRect.contains(rectIn(text)));
                    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
                }
                for (QWidget* button :
                     {static_cast<QWidget*>(row->actionButton()), static_cast<QWidget*>(row->fixButton())}) {
                    if (!button)
                        continue;
                    EXPECT_TRUE(rowRect.contains(rectIn(button)));
                    EXPECT_EQ(button->size(), button->sizeHint());
                    for (QWidget* text : texts)
                        EXPECT_FALSE(rectIn(text).intersects(rectIn(button)));
                }
            }
            EXPECT_FALSE(rectIn(page.summaryText()).intersects(rectIn(page.checkAgainButton())));
            EXPECT_EQ(page.checkAgainButton()->size(), page.checkAgainButton()->sizeHint());

            QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(LatTheme::bg));
            QPainter painter(&image);
            painter.drawImage(QPoint(), kit::render(page));
            painter.end();
            kit::saveArtifact(image,
                              QStringLiteral("settings-setup-%1-%2.png").arg(size.name, dark ? "dark" : "light"));
        }
    }
}
