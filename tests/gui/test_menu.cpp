// The status item's menu over stand-ins for the engine and the set-up checker, the real
// updater over the fake update framework, and the real settings store.
#include "Core/App/LatApplication.h"
#include "Core/App/LatSettingsNavigation.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuContent.h"
#include "MenuBar/LatMenuShortcuts.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/FakeMenuSources.h"
#include "support/LatAccessibleEvents.h"
#include "support/LatPixels.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using State = EngineController::State;

// What the menu draws: the visible entries, "---" for a divider.
QStringList drawn(const QMenu& menu)
{
    // Hidden actions are left out altogether, since the menu switches items such as the crash line
    // and the set-up warning by visibility. Dividers appear as "---" so that the position of each
    // divider is compared too.
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("---") : a->text());
    }
    return out;
}

// Visible, enabled entries only, and never dividers. A disabled item such as the crash line drops
// out here while it still shows in drawn().
QStringList enabledTitles(const QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->isVisible() && !a->isSeparator() && a->isEnabled())
            out << a->text();
    }
    return out;
}

// Gives each of the four window ids a factory that builds a bare QWidget, so that the router has
// something to open when a menu item asks for that window. Tests that trigger window items call
// this before they build their Menu.
void registerWindows()
{
    auto& router = LatWindowRouter::shared();
    for (const QString& id :
         {LatWindowId::settings, LatWindowId::onboarding, LatWindowId::about, LatWindowId::feedback})
        router.registerWindow({id, [] { return new QWidget; }});
}

// The menu with everything it observes.
struct Menu
{
    // With feed true, the info list holds a feed URL under the feed key. With false it is empty,
    // and the update item then stays disabled (see UpdateItemWithAndWithoutAKnownVersion).
    explicit Menu(bool feed = true)
        : info(feed ? QJsonObject{{LatInfoListService::feedUrlKey, "https://lattimo.example/feed.json"}}
                    : QJsonObject{})
    {}

    // Members are built in declaration order and destroyed in reverse. The two scoped fakes are in
    // place before the updater is built. The content comes last because it takes references to the
    // engine, updater and checker, and it is destroyed first.
    LatScopedFake<LatInfoListService, FakeInfoList> info;
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    LatUpdater updates;
    FakeMenuEngine engine;
    FakeMenuSetup setup;
    LatMenuContent content{engine, updates, setup, LatSettingsStore::shared()};

    // The menu is owned by the content; this only hands out a reference to it.
    QMenu& menu() const { return *content.menu(); }
    void findUpdate(const QString& version)
    {
        // Plays the update framework telling its delegate that an update with this version is
        // about to be shown. The tests read only the version back, in the update item's title.
        framework->delegate->willHandleShowingUpdate(false, {version, "1", QUrl("https://lattimo.example/d"), {}},
                                                     LatUserUpdateState{false});
    }
};

// The tail that ends the menu in every state; each case's top is put in front of it. It holds the
// one divider that is always there, before "About Lattimo".
const QStringList kCommands
    = {"Settings…",          "Shortcuts", "Show Onboarding", "Copy Window Rule", "Report a Bug or Send Feedback…",
       "Check for Updates…", "---",       "About Lattimo",   "Quit Lattimo"};

} // namespace

// Walks one menu through engine and checker states and compares the whole drawn list each time.
// For example, crashed with a failure gives the warning, a divider, the crash line, a divider,
// Resume, a divider, then kCommands.
TEST(MenuContent, TitlesInOrderFollowEveryEngineAndCheckerState)
{
    struct Case
    {
        const char* what;
        State state;
        bool failure;
        // Only the part that changes with state; the command tail is the same in every case.
        QStringList top; // what comes before "Settings…"
    };
    const Case cases[] = {
        {"running", State::running(), false, {"Pause Tiling", "---"}},
        {"stopped", State::stopped(), false, {"Resume Tiling", "---"}},
        {"crashed",
         State::crashed("Engine exited with status 2"),
         false,
         {"Engine stopped: Engine exited with status 2", "---", "Resume Tiling", "---"}},
        {"running, set-up failure", State::running(), true, {"⚠ Setup needs attention…", "---", "Pause Tiling", "---"}},
        {"crashed, set-up failure",
         State::crashed("boom"),
         true,
         {"⚠ Setup needs attention…", "---", "Engine stopped: boom", "---", "Resume Tiling", "---"}},
        {"stopped, set-up failure",
         State::stopped(),
         true,
         {"⚠ Setup needs attention…", "---", "Resume Tiling", "---"}},
        {"running again, set-up fixed", State::running(), false, {"Pause Tiling", "---"}},
    };
    // One menu for all: it must follow each change as it happens.
    Menu m;
    // The order of cases matters. The last case comes after three failure cases, so it checks that
    // clearing the failure removes the warning and its divider again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sources are set before the menu is read, so each expectation reflects the pair, not
        // just the change made last.
        m.engine.setState(c.state);
        m.setup.setFailure(c.failure);
        EXPECT_EQ(drawn(m.menu()), c.top + kCommands);
    }
}

TEST(MenuContent, WhatIsEnabledWhileRunningStoppedAndCrashed)
{
    Menu m;
    // Items that stay enabled in every engine state. Copy Window Rule and the tiling toggle are
    // not here, because they depend on the engine.
    const QStringList always
        = {"Settings…",          "Shortcuts",     "Show Onboarding", "Report a Bug or Send Feedback…",
           "Check for Updates…", "About Lattimo", "Quit Lattimo"};
    m.setup.setFailure(true);
    m.engine.setState(State::running());
    // While running, every visible entry is enabled, including Copy Window Rule, which sends to
    // the engine.
    EXPECT_EQ(enabledTitles(m.menu()),
              QStringList({"⚠ Setup needs attention…", "Pause Tiling", "Settings…", "Shortcuts", "Show Onboarding",
                           "Copy Window Rule", "Report a Bug or Send Feedback…", "Check for Updates…", "About Lattimo",
                           "Quit Lattimo"}));
    // Stopped and crashed both disable Copy Window Rule. Resume Tiling stays enabled because it is
    // what starts the engine.
    for (const State& state : {State::stopped(), State::crashed("boom")}) {
        m.engine.setState(state);
        // The crash line is text, and nothing goes to an engine that doesn't run.
        EXPECT_EQ(enabledTitles(m.menu()), QStringList({"⚠ Setup needs attention…", "Resume Tiling"}) + always);
        EXPECT_FALSE(m.content.copyWindowRuleAction()->isEnabled());
    }
    // Checked after the loop, while the engine is still crashed and the crash line is therefore
    // visible.
    EXPECT_FALSE(m.content.crashLine()->isEnabled());
}

namespace {

// Weights the red, green and blue channels by 0.2126, 0.7152 and 0.0722, giving a value from 0 for
// black to 1 for white. The channels are taken as stored, without linearising.
qreal luma(const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); }

// How far the text of a menu row stands out from the row: the largest difference in luma
// between the row's background and any pixel of its title, in the picture of the whole menu.
qreal inkContrast(const QImage& image, const QMenu& menu, QAction* action)
{
    // The row's rectangle is in logical points. The pixel loop below scales it by the image's
    // device pixel ratio.
    const QRect row = menu.actionGeometry(action);
    // The background is sampled 2 points in from the left edge at the row's vertical centre, which
    // lies left of where the title starts.
    const QColor background = kit::at(image, row.left() + 2, row.center().y());
    // The title, left of any shortcut column.
    const QRect title(row.left() + 2, row.top() + 1, row.width() / 2, row.height() - 2);
    // Converts the logical title rectangle to image pixels. At 2×, a title spanning y 10 to 19
    // covers pixel rows 20 to 39, because bottom()+1 is scaled to get an exclusive end.
    const qreal s = image.devicePixelRatio();
    // Keeps the largest luma gap seen. One fully dark glyph pixel on a white row gives 1.0, and an
    // all-background title gives 0.
    qreal most = 0;
    for (int y = int(title.top() * s); y < int((title.bottom() + 1) * s); ++y)
        for (int x = int(title.left() * s); x < int((title.right() + 1) * s); ++x)
            most = std::max(most, std::abs(luma(image.pixelColor(x, y)) - luma(background)));
    return most;
}

} // namespace

// A fresh Menu is built inside each appearance, so its palette is the one set for that pass. Each
// picture is saved so that a person can look at it.
TEST(MenuContent, DisabledItemsAreDrawnDimmerThanEnabledOnesInBothAppearances)
{
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        appearance.set(dark);
        Menu m;
        // A crash shows the crash line and disables Copy Window Rule, which gives two disabled
        // rows to measure against an enabled one.
        m.engine.setState(State::crashed("Engine exited with status 2"));
        QMenu& menu = m.menu();
        ASSERT_FALSE(m.content.copyWindowRuleAction()->isEnabled());
        ASSERT_TRUE(m.content.onboardingAction()->isEnabled());
        const QImage image = kit::render(menu, 2);
        kit::saveArtifact(image, QStringLiteral("menu-%1@2x.png").arg(dark ? "dark" : "light"));

        const qreal enabled = inkContrast(image, menu, m.content.onboardingAction());
        // Enabled titles must differ from their row by more than half the luma range.
        EXPECT_GT(enabled, 0.5) << "enabled titles stand out";
        for (QAction* disabled : {m.content.copyWindowRuleAction(), m.content.crashLine()}) {
            const qreal ink = inkContrast(image, menu, disabled);
            // Fusion etches disabled text with a shadow in the palette's Light colour: that
            // shadow must not outshine the enabled titles.
            EXPECT_GT(ink, 0.1) << disabled->text().toStdString() << " is still readable";
            // A disabled title must sit between 0.1 and three quarters of the enabled contrast.
            // With an enabled value of 0.8, for example, it must fall between 0.1 and 0.6.
            EXPECT_LT(ink, 0.75 * enabled) << disabled->text().toStdString() << ": " << ink << " vs " << enabled;
        }
    }
}

// Every divider, in both appearances and at 1×, 1.5× and 2×: one line of whole device rows, as
// many as fit in a point, which stands out from the menu's fill. Fusion's own divider was
// 1.06:1 against the fill in dark and 1.76:1 in light, and at 1.5× one or two rows thick.
TEST(MenuContent, DividersAreOneCrispLineThatStandsOutInBothAppearances)
{
    kit::Appearance appearance(false);
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        Menu m;
        // A crash together with a set-up failure shows the most dividers: one after the warning,
        // one after the crash line, one after Resume, and the one in kCommands, which makes the
        // four checked at the end.
        m.engine.setState(State::crashed("Engine exited with status 2"));
        m.setup.setFailure(true);
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x").arg(dark ? "dark" : "light").arg(scale).toStdString());
            // The same menu is rendered again at each scale, so only the scale changes between
            // passes.
            QMenu& menu = m.menu();
            const QImage image = kit::render(menu, scale);
            kit::saveArtifact(image,
                              QStringLiteral("menu-dividers-%1@%2x.png").arg(dark ? "dark" : "light").arg(scale));
            int dividers = 0;
            for (QAction* action : menu.actions()) {
                if (!action->isSeparator() || !action->isVisible())
                    continue;
                ++dividers;
                const QRect item = menu.actionGeometry(action);
                // The fill from the bottom of the item above, which isn't highlighted.
                const QColor fill = kit::at(image, item.center().x(), item.top() - 1);
                // Scans down the centre column from one point above the divider to two points
                // below it, in device pixels. Each run found is used as a start row (first) and a
                // length (second).
                const auto runs = latRunsDown(image, int(item.center().x() * scale), fill,
                                              int((item.top() - 1) * scale), int((item.bottom() + 2) * scale));
                // Exactly one run means a single line with no second faint row beside it.
                ASSERT_EQ(runs.size(), 1) << "item at " << item.top();
                // The line's thickness must be the hairline count for this scale, in whole device
                // rows.
                EXPECT_EQ(runs[0].second, latHairlinePixels(scale)) << "item at " << item.top();
                const QColor line = image.pixelColor(int(item.center().x() * scale), runs[0].first);
                // Seen at a glance, yet short of the 4.5:1 that text needs: a divider is no title.
                EXPECT_GE(latContrast(line, fill), 2.0) << qPrintable(line.name()) << " on " << qPrintable(fill.name());
                EXPECT_LT(latContrast(line, fill), 4.5) << qPrintable(line.name()) << " on " << qPrintable(fill.name());
            }
            EXPECT_EQ(dividers, 4);
        }
    }
}

TEST(MenuContent, KeyEquivalentsOfTheAppsOwnCommands)
{
    Menu m;
    EXPECT_EQ(m.content.tilingAction()->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(m.content.settingsAction()->shortcut(), QKeySequence("Ctrl+,"));
    EXPECT_EQ(m.content.quitAction()->shortcut(), QKeySequence("Ctrl+Q"));
    // Every other item of the app's own commands must carry no shortcut at all.
    for (QAction* a : {m.content.setupAction(), m.content.onboardingAction(), m.content.copyWindowRuleAction(),
                       m.content.feedbackAction(), m.content.updateAction(), m.content.aboutAction()})
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
}

TEST(MenuContent, EachItemDoesItsAction)
{
    // Windows are registered before the Menu exists, so each window item can open something.
    registerWindows();
    Menu m;
    auto& router = LatWindowRouter::shared();
    auto& navigation = LatSettingsNavigation::shared();
    QSignalSpy opened(&router, &LatWindowRouter::windowOpened);
    // Removes and returns the latest windowOpened id, or an empty string if there was none.
    // Consuming the emissions as they are checked lets the final check see that quitting opened
    // nothing.
    auto lastOpened = [&] { return opened.isEmpty() ? QString() : opened.takeLast().at(0).toString(); };

    // Settings… opens the window on the section it was left at.
    navigation.setSelection(SettingsSection::layout);
    m.content.settingsAction()->trigger();
    EXPECT_EQ(lastOpened(), LatWindowId::settings);
    EXPECT_EQ(navigation.selection(), SettingsSection::layout);

    // The set-up warning switches to the Mac set-up section, even with the window open.
    m.setup.setFailure(true);
    m.content.setupAction()->trigger();
    EXPECT_EQ(lastOpened(), LatWindowId::settings);
    EXPECT_EQ(navigation.selection(), SettingsSection::setup);
    // The settings window opened by Settings… is still visible, so the warning switches section
    // without closing and reopening it.
    EXPECT_TRUE(router.window(LatWindowId::settings)->isVisible());

    const std::pair<QAction*, QString> windows[] = {
        {m.content.onboardingAction(), LatWindowId::onboarding},
        {m.content.feedbackAction(), LatWindowId::feedback},
        {m.content.aboutAction(), LatWindowId::about},
    };
    for (const auto& [action, id] : windows) {
        action->trigger();
        EXPECT_EQ(lastOpened(), id);
    }

    // Pause while running; resume from stopped and from crashed.
    m.content.tilingAction()->trigger();
    EXPECT_EQ(m.engine.stops, 1);
    EXPECT_EQ(m.engine.starts, 0);
    for (const State& state : {State::stopped(), State::crashed("boom")}) {
        m.engine.setState(state);
        m.content.tilingAction()->trigger();
    }
    // Two starts, one from stopped and one from crashed, with the stop count unchanged.
    EXPECT_EQ(m.engine.starts, 2);
    EXPECT_EQ(m.engine.stops, 1);

    // Back to running first, because Copy Window Rule sends only to a running engine.
    m.engine.setState(State::running());
    m.content.copyWindowRuleAction()->trigger();
    EXPECT_EQ(m.engine.sent, QList<QStringList>({{"window", "copyrule"}}));

    m.content.updateAction()->trigger();
    EXPECT_EQ(m.framework->controller->checkRequests, 1);

    int quitAsked = 0;
    // The handler counts the request and returns false so that the test goes on. It is cleared
    // straight after, so that later tests do not keep a handler pointing at this stack frame.
    LatApplication::setQuitHandler([&] {
        ++quitAsked;
        return false; // the test goes on
    });
    m.content.quitAction()->trigger();
    LatApplication::setQuitHandler({});
    EXPECT_EQ(quitAsked, 1);
    // Every earlier emission was taken by lastOpened, so anything left here came from quitting.
    EXPECT_TRUE(opened.isEmpty());
}

TEST(MenuContent, UpdateItemWithAndWithoutAKnownVersion)
{
    Menu m;
    QAction* item = m.content.updateAction();
    EXPECT_EQ(item->text(), "Check for Updates…");
    EXPECT_TRUE(item->isEnabled());

    m.findUpdate("2.0");
    EXPECT_EQ(item->text(), "● Update available: 2.0…");
    // Either title is disabled while no check can start.
    m.framework->controller->setCanCheck(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->text(), "● Update available: 2.0…");

    // Ending the update session clears the version, so the title goes back to the plain one while
    // the item is still disabled.
    m.framework->delegate->willFinishUpdateSession();
    EXPECT_EQ(item->text(), "Check for Updates…");
    EXPECT_FALSE(item->isEnabled());
    m.framework->controller->setCanCheck(true);
    EXPECT_TRUE(item->isEnabled());

    // A version is the feed's text: shown as written.
    m.findUpdate("2.0 & beta");
    // QAction text treats & as a mnemonic marker, so a literal ampersand from the feed must appear
    // doubled for it to be drawn as one.
    EXPECT_EQ(item->text(), "● Update available: 2.0 && beta…");

    // Without a feed no check can ever start.
    Menu noFeed(false);
    // The no-feed menu is built with an empty info list, so its item is disabled from the start.
    EXPECT_FALSE(noFeed.content.updateAction()->isEnabled());
    EXPECT_EQ(noFeed.content.updateAction()->text(), "Check for Updates…");
}

TEST(MenuContent, TheCrashMessageIsShownAsPlainText)
{
    Menu m;
    QAction* line = m.content.crashLine();
    struct Case
    {
        QString message;
        QString shown;
    };
    // Each case shows one kind of sanitising: & is doubled, each tab, carriage return and line
    // feed becomes one space (so "\r\n" gives two), and % or HTML is left as written.
    const Case cases[] = {
        {"Engine exited with status 1: Error: a & b", "Engine stopped: Engine exited with status 1: Error: a && b"},
        // A tab would start the shortcut column; line breaks have no place in a title.
        {"col1\tcol2\r\nnext", "Engine stopped: col1 col2  next"},
        {"%1 <b>bold</b>", "Engine stopped: %1 <b>bold</b>"},
    };
    for (const auto& c : cases) {
        m.engine.setState(State::crashed(c.message));
        EXPECT_EQ(line->text(), c.shown);
        // A short message gets no rich-text tooltip of its own.
        EXPECT_FALSE(line->toolTip().startsWith("<qt>")) << "short lines need no tooltip of their own";
    }

    // The engine's last error line can be long: the line is cut, the tooltip has all of it.
    const QString longMessage = "Engine exited with status 1: " + QString("x & y ").repeated(60);
    m.engine.setState(State::crashed(longMessage));
    EXPECT_TRUE(line->text().startsWith("Engine stopped: Engine exited with status 1: x && y"));
    EXPECT_TRUE(line->text().endsWith("…"));
    EXPECT_LT(line->text().size(), longMessage.size());
    // The tooltip is matched against the HTML-escaped full text, so "&" must appear in it as
    // "&amp;".
    EXPECT_TRUE(line->toolTip().contains(("Engine stopped: " + longMessage).toHtmlEscaped()))
        << line->toolTip().toStdString();
}

// ---------------------------------------------------------------------------------------------
// The "Shortcuts" submenu

namespace {

// One row of the submenu: its title, the base key, whether Shift is added, the command sent, and
// whether it applies only to the columns layout.
struct Row
{
    const char* title;
    const char* key; // as QKeySequence writes it, without modifiers
    bool shift;
    QStringList command;
    bool columnsOnly;
};

// The rows as the user sees them, in groups.
const QList<QList<Row>> kRows = {
    {
        {"Focus Left", "Left", false, {"window", "focus", "west"}, false},
        {"Focus Right", "Right", false, {"window", "focus", "east"}, false},
        {"Move Left", "Left", true, {"window", "swap", "west"}, false},
        {"Move Right", "Right", true, {"window", "swap", "east"}, false},
        {"Centre", "C", false, {"window", "center"}, true},
    },
    {
        {"Cycle Width", "R", false, {"window", "resize"}, true},
        {"Narrower", "R", true, {"window", "shrink"}, true},
        {"Full Width", "F", false, {"window", "fullwidth"}, true},
    },
    {
        {"Stack Left", "[", false, {"window", "stack", "west"}, true},
        {"Stack Right", "]", false, {"window", "stack", "east"}, true},
        {"Pop Out Left", "[", true, {"window", "unstack", "west"}, true},
        {"Pop Out Right", "]", true, {"window", "unstack", "east"}, true},
        {"Tabs", "T", true, {"window", "tabbeddisplay"}, true},
    },
    {
        {"Float", "T", false, {"window", "manage"}, false},
        {"Other Display", "N", false, {"window", "nextdisplay"}, false},
    },
};

// Both settings are written in a single update. A nullopt layout stands for no layout stored.
void setLayoutAndModifiers(std::optional<LatSettings::LayoutMode> layout, LatSettings::ModKey modKey)
{
    LatSettingsStore::shared().update([&](LatSettings& s) {
        s.layout = layout;
        s.modKey = modKey;
    });
}

} // namespace

// All nine pairs of modifier set and layout are checked on one menu, so the submenu must rebuild
// its titles, enabled state and keys on each settings change.
TEST(ShortcutsMenu, RowsUnderEachLayoutAndModifierSet)
{
    Menu m;
    const LatShortcutsMenu& shortcuts = m.content.shortcuts();
    EXPECT_EQ(shortcuts.menu()->title(), "Shortcuts");

    struct Modifiers
    {
        LatSettings::ModKey modKey;
        const char* prefix;
        const char* switchLine;
        const char* moveLine;
    };
    // The engine's "cmd" is the Super key, which Qt calls Meta.
    const Modifiers modifierSets[] = {
        {LatSettings::ModKey::alt, "Alt+", "⌥1–9  Switch Workspace", "⌥⇧1–9  Move to Workspace"},
        {LatSettings::ModKey::ctrlAlt, "Ctrl+Alt+", "⌃⌥1–9  Switch Workspace", "⌃⌥⇧1–9  Move to Workspace"},
        {LatSettings::ModKey::cmdAlt, "Meta+Alt+", "⌘⌥1–9  Switch Workspace", "⌘⌥⇧1–9  Move to Workspace"},
    };
    struct Layout
    {
        const char* what;
        std::optional<LatSettings::LayoutMode> layout;
        bool canvas;
    };
    // "No layout stored" is expected to behave like columns, with no row marked as unused.
    const Layout layouts[] = {
        {"no layout stored", std::nullopt, false},
        {"columns", LatSettings::LayoutMode::columns, false},
        {"canvas", LatSettings::LayoutMode::canvas, true},
    };

    for (const auto& mods : modifierSets) {
        for (const auto& layout : layouts) {
            SCOPED_TRACE(std::string(mods.prefix) + " " + layout.what);
            setLayoutAndModifiers(layout.layout, mods.modKey);

            QStringList expected;
            QList<QKeySequence> keys;
            QStringList enabled;
            // A divider goes between groups but not before the first one.
            for (int g = 0; g < kRows.size(); ++g) {
                if (g > 0)
                    expected << "---";
                for (const Row& row : kRows[g]) {
                    const QString title
                        = QString(row.title) + (row.columnsOnly && layout.canvas ? " (not used in Canvas)" : "");
                    expected << title;
                    // The key is built as prefix, optional Shift, then the base key. Pop Out Right
                    // under ctrlAlt, for example, gives "Ctrl+Alt+Shift+]".
                    keys << QKeySequence(QString(mods.prefix) + (row.shift ? "Shift+" : "") + row.key);
                    // Under canvas a columns-only row is drawn with its suffix but is disabled.
                    if (!(row.columnsOnly && layout.canvas))
                        enabled << title;
                }
            }
            // A divider and the two workspace lines close the submenu. They are not rows, so they
            // add nothing to keys or enabled.
            expected << "---" << mods.switchLine << mods.moveLine;
            EXPECT_EQ(drawn(*shortcuts.menu()), expected);
            EXPECT_EQ(enabledTitles(*shortcuts.menu()), enabled);
            QList<QKeySequence> shown;
            for (QAction* a : shortcuts.rowActions())
                shown << a->shortcut();
            // rowActions holds only the 15 rows, in kRows order, so the shortcuts line up one for
            // one with keys.
            EXPECT_EQ(shown, keys);
        }
    }
}

TEST(ShortcutsMenu, RowsSendTheirCommandsOnlyToARunningEngine)
{
    // Set before the Menu is built, so the rows start out in the columns layout with ctrlAlt.
    setLayoutAndModifiers(LatSettings::LayoutMode::columns, LatSettings::ModKey::ctrlAlt);
    Menu m;
    const auto& rows = m.content.shortcuts().rowActions();
    QList<QStringList> expected;
    for (const auto& group : kRows) {
        for (const Row& row : group)
            expected << row.command;
    }
    for (QAction* row : rows)
        row->trigger();
    // Triggered while the engine runs, each row sends its command once, in row order.
    EXPECT_EQ(m.engine.sent, expected);

    for (const State& state : {State::stopped(), State::crashed("boom")}) {
        m.engine.setState(state);
        for (QAction* row : rows)
            EXPECT_FALSE(row->isEnabled()) << row->text().toStdString();
        // The workspace line is disabled too while the engine does not run.
        EXPECT_FALSE(m.content.shortcuts().switchWorkspaceLine()->isEnabled());
    }
    m.engine.setState(State::running());
    // Rows come back enabled as soon as the engine runs again.
    EXPECT_TRUE(rows.first()->isEnabled());
}

TEST(ShortcutsMenu, AnOverrideInTheShortcutEditorDoesNotChangeTheKeysShown)
{
    setLayoutAndModifiers(LatSettings::LayoutMode::columns, LatSettings::ModKey::cmdAlt);
    Menu m;
    // Index 3 is the fourth row of the first group. The ASSERT guards that assumption before the
    // key is compared.
    QAction* moveRight = m.content.shortcuts().rowActions().at(3);
    ASSERT_EQ(moveRight->text(), "Move Right");
    EXPECT_EQ(moveRight->shortcut(), QKeySequence(Qt::META | Qt::ALT | Qt::SHIFT | Qt::Key_Right));

    LatSettingsStore::shared().update([](LatSettings& s) {
        LatKeyCombo combo;
        combo.ctrl = true;
        combo.key = QStringLiteral("l");
        // The override rebinds the east swap to Ctrl+L. The menu must still show the key from the
        // modifier set.
        s.shortcutOverrides = LatSettings::ShortcutOverrides{{QStringLiteral("window_swap_east"), {combo}}};
    });
    EXPECT_EQ(moveRight->shortcut(), QKeySequence(Qt::META | Qt::ALT | Qt::SHIFT | Qt::Key_Right));
}

namespace {

// What a screen reader reads of each visible item of `menu`, in order, submenus after their
// item, indented: the accessible tree, not the actions' texts.
QStringList readAloud(QAccessibleInterface* menu, const QString& indent = QString())
{
    // Items that are not actions, are hidden, or are dividers are skipped. Each submenu's items
    // follow their parent's line, two spaces deeper per level.
    QStringList out;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        const auto* action = item ? qobject_cast<QAction*>(item->object()) : nullptr;
        if (!action || !action->isVisible() || action->isSeparator())
            continue;
        out << indent + item->text(QAccessible::Name);
        // A submenu item's children are its submenu's interfaces, so the recursion reads the
        // submenu in place.
        for (int j = 0; j < item->childCount(); ++j)
            out << readAloud(item->child(j), indent + "  ");
    }
    return out;
}

} // namespace

// The lines drawn with signs (the modifier glyphs, the warning sign, the update dot) are read in
// words; the menu still draws the signs. Every item keeps its place, role and action.
TEST(MenuContent, AScreenReaderReadsTheSignsInWords)
{
    // Collects accessibility events so the focus reads can be checked later in the test.
    LatAccessibleEvents events;
    registerWindows();
    struct Case
    {
        LatSettings::ModKey modKey;
        const char* switchWords;
        const char* moveWords;
    };
    const Case cases[] = {
        {LatSettings::ModKey::alt, "Option 1 to 9, Switch Workspace", "Option Shift 1 to 9, Move to Workspace"},
        {LatSettings::ModKey::ctrlAlt, "Control Option 1 to 9, Switch Workspace",
         "Control Option Shift 1 to 9, Move to Workspace"},
        {LatSettings::ModKey::cmdAlt, "Command Option 1 to 9, Switch Workspace",
         "Command Option Shift 1 to 9, Move to Workspace"},
    };
    Menu m;
    // The failure and the update give the warning sign and the update dot. The version with &
    // checks that spoken names are not doubled.
    m.setup.setFailure(true);
    m.findUpdate("2.0 & beta");
    // Popped up and exposed so that the accessible rectangles and mapToGlobal refer to a real
    // on-screen menu.
    m.menu().popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m.menu()));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(&m.menu());
    ASSERT_NE(menu, nullptr);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchWords);
        // The modifier set is changed while the menu is open, so the spoken lines must follow the
        // settings live.
        setLayoutAndModifiers(LatSettings::LayoutMode::columns, c.modKey);
        const QStringList read = readAloud(menu);
        // The signs are drawn...
        EXPECT_EQ(drawn(m.menu()).first(), "⚠ Setup needs attention…");
        EXPECT_TRUE(drawn(*m.content.shortcuts().menu()).last().contains("⇧1–9"));
        // ...and never read.
        for (const QString& name : read) {
            // None of the modifier, arrow, warning or dot signs may appear in any spoken name.
            for (const QChar sign : QStringLiteral("⌃⌥⌘⇧←→↑↓⚠●"))
                EXPECT_FALSE(name.contains(sign)) << name.toStdString();
        }
        EXPECT_EQ(read.first(), "Setup needs attention…");
        // The spoken name keeps a single &, while the drawn text doubles it.
        EXPECT_TRUE(read.contains("Update available: 2.0 & beta…"));
        EXPECT_TRUE(read.contains("Settings…"));
        EXPECT_EQ(read.mid(read.indexOf("Shortcuts"), 2), QStringList({"Shortcuts", "  Focus Left"}));
        // The two lines before Show Onboarding are the last of the Shortcuts submenu, so they are
        // indented one level.
        EXPECT_EQ(read.mid(read.indexOf("Show Onboarding") - 2, 3),
                  QStringList({"  " + QString(c.switchWords), "  " + QString(c.moveWords), "Show Onboarding"}));
    }

    // The items read in words are still the menu's children where Qt's items are, and are
    // focused and pressed as those are.
    QAccessibleInterface* setup = menu->child(int(m.menu().actions().indexOf(m.content.setupAction())));
    // The accessible child is fetched at the action's index in the menu. The checks that follow
    // require it to keep that index, its action, the MenuItem role and its parent.
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->object(), m.content.setupAction());
    EXPECT_EQ(setup->role(), QAccessible::MenuItem);
    EXPECT_EQ(setup->parent(), menu);
    EXPECT_EQ(menu->indexOfChild(setup), m.menu().actions().indexOf(m.content.setupAction()));
    // The accessible rectangle is the action's geometry moved into global coordinates, so the hit
    // test below lands on the same item.
    EXPECT_EQ(setup->rect(),
              m.menu().actionGeometry(m.content.setupAction()).translated(m.menu().mapToGlobal(QPoint(0, 0))));
    EXPECT_EQ(menu->childAt(setup->rect().center().x(), setup->rect().center().y()), setup);
    // Older events are dropped so that only the focus read caused by the next line is compared.
    events.clear();
    m.menu().setActiveAction(m.content.setupAction());
    EXPECT_EQ(events.focusReads(), QStringList{"Setup needs attention…"});
    EXPECT_TRUE(setup->state().focused);
    m.menu().setActiveAction(m.content.settingsAction());
    EXPECT_FALSE(setup->state().focused);
    ASSERT_NE(setup->actionInterface(), nullptr);
    LatSettingsNavigation::shared().setSelection(SettingsSection::layout);
    // Pressing through accessibility must do what triggering does, switching the selection from
    // layout to the set-up section.
    setup->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(LatSettingsNavigation::shared().selection(), SettingsSection::setup);

    // A line that is only shown is read as unavailable; with no version the update item reads
    // its title.
    QMenu* sub = m.content.shortcuts().menu();
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(m.content.shortcuts().switchWorkspaceLine());
    ASSERT_NE(line, nullptr);
    // The workspace line is only shown, never triggered, so it is reported as disabled.
    EXPECT_TRUE(line->state().disabled);
    EXPECT_EQ(line->parent(), QAccessible::queryAccessibleInterface(sub));
    // With the session ended there is no version, so the update item's spoken name is its plain
    // title.
    m.framework->delegate->willFinishUpdateSession();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m.content.updateAction())->text(QAccessible::Name),
              "Check for Updates…");
    // Closes the popup opened above before the menu is destroyed.
    m.menu().hide();
}
