// The set-up checker: the rows each state produces, their fixes, and when it checks.
#include "test_setup_fixture.h"

#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Services/LatSystemDefaultsReader.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/PreferenceDomains.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeProcessList.h"
#include "Platform/fake/FakeRunningApplications.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using Status = SetupCheckItem::Status;

// The arranged system stores mru-spaces as false, turns swipes on with three fingers and has two
// screens, which is what brings all eight rows in; every row must then be ok except login, which
// is info even when nothing is wrong.
TEST(SetupChecker, ACalmSystemGivesEveryRowInOrder)
{
    CheckerRig rig;
    // Without this key the mru-spaces row warns, as the nothing-stored case below shows, and the
    // attention count would be 1.
    rig.reader->table.insert("com.apple.dock/mru-spaces", false);
    rig.env.swipeEnabled = true;
    rig.env.swipeFingers = 3;
    // The second frame starts at x = 1440, right where the first ends, so the screens sit side by
    // side; having two screens is what adds the spaces row.
    rig.env.screenFrames = {QRectF(0, 0, 1440, 900), QRectF(1440, 0, 1440, 900)};
    EXPECT_TRUE(rig.checker.items().isEmpty());
    rig.checker.check();
    EXPECT_EQ(rig.ids(),
              QStringList({"accessibility", "swipe", "spaces", "stage", "mru-spaces", "displays", "wm", "login"}));
    for (const SetupCheckItem& item : rig.checker.items()) {
        EXPECT_EQ(item.status, item.id == "login" ? Status::info : Status::ok) << item.id.toStdString();
        EXPECT_FALSE(item.fixURL) << item.id.toStdString();
        // Rows with nothing to do still carry the default label, while fixURL and fixAction stay
        // empty.
        EXPECT_EQ(item.fixLabel, QString::fromUtf8("Fix…"));
        EXPECT_FALSE(item.fixAction);
    }
    EXPECT_EQ(rig.checker.attentionCount(), 0);
    EXPECT_FALSE(rig.checker.hasRequiredFailure());

    // Without swipes and with one screen, those two rows go.
    rig.env = calmEnvironment();
    // calmEnvironment() turns swipes off and leaves one screen, so the same checker must drop the
    // swipe and spaces rows instead of keeping those from the first check, and the displays row
    // changes its title.
    rig.checker.check();
    EXPECT_EQ(rig.ids(), QStringList({"accessibility", "stage", "mru-spaces", "displays", "wm", "login"}));
    EXPECT_EQ(rig.row("displays")->title, "One display");
}

// Each case gets a fresh rig, applies one condition on top of the rig's defaults, checks, and
// compares only the row named by id, so the other rows may be in any state.
TEST(SetupChecker, EveryRowVariant)
{
    struct Case
    {
        const char* what;
        std::function<void(CheckerRig&)> arrange;
        QString id;
        Status status;
        QString title;
        QString fix;
        QString url;    // empty: none
        QString label;  // the pane button
        QString action; // empty: no in-app fix
    };
    const QString fixEllipsis = QString::fromUtf8("Fix…");
    // Pane addresses expected in fixURL, compared as strings; an empty url in a case means fixURL
    // must be absent.
    const QString a11yUrl = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    const QString trackpadUrl = "x-apple.systempreferences:com.apple.Trackpad-Settings.extension";
    const QString dockUrl = "x-apple.systempreferences:com.apple.Desktop-Settings.extension";
    const QString loginUrl = "x-apple.systempreferences:com.apple.LoginItems-Settings.extension";
    // Returns an arrange step that turns swipes on with the given count; cases call it and then
    // store trackpad keys on top.
    auto swipe = [](qint64 fingers) {
        return [fingers](CheckerRig& r) {
            r.env.swipeEnabled = true;
            r.env.swipeFingers = fingers;
        };
    };
    // Preference values are read loosely: true, 1 and the strings "yes" and "YES" all count as on,
    // while "enabled" for Stage Manager counts as off. A swipe row offers an in-app action only
    // when the other finger count is free.
    const Case cases[] = {
        {"never granted", [](CheckerRig& r) { r.env.accessibilityTrusted = false; }, "accessibility", Status::missing,
         "Turn on Accessibility for Lattimo",
         QString::fromUtf8("Lattimo can't move windows without it. Turn it on in Privacy & Security › Accessibility."),
         a11yUrl, "Open Accessibility", "Add Lattimo to the list"},
        {"granted once, lost since",
         [](CheckerRig& r) {
             r.env.accessibilityTrusted = false;
             // With the granted flag set, losing trust gets its own title and text and no in-app
             // action, unlike the never-granted case.
             r.flags->setValue("latAccessibilityWasGranted", true);
         },
         "accessibility", Status::missing, "Accessibility needs turning off and on again",
         "macOS needs you to turn Lattimo off and on again in Accessibility, or remove it with the minus button and "
         "add it "
         "back. This happens after an update.",
         a11yUrl, "Open Accessibility", ""},
        {"trusted", [](CheckerRig&) {}, "accessibility", Status::ok, "Accessibility is on",
         "Lattimo can move your windows.", "", fixEllipsis, ""},
        {"three fingers free", swipe(3), "swipe", Status::ok, "Trackpad swipe is free",
         "Three-finger swipes slide the row.", "", fixEllipsis, ""},
        {"five fingers free",
         [&](CheckerRig& r) {
             swipe(5)(r);
             // A stored count of five still gets the four-finger wording, so the text does not
             // echo the raw count.
             r.reader->table.insert(trackpadDomain + "TrackpadFourFingerHorizSwipeGesture", 0);
         },
         "swipe", Status::ok, "Trackpad swipe is free", "Four-finger swipes slide the row.", "", fixEllipsis, ""},
        {"three-finger drag, four fingers free",
         [&](CheckerRig& r) {
             swipe(3)(r);
             r.reader->table.insert(trackpadDomain + "TrackpadThreeFingerDrag", true);
             // Drag takes three fingers but the four-finger horizontal gesture is stored as 0, so
             // the row offers switching to four.
             r.reader->table.insert(trackpadDomain + "TrackpadFourFingerHorizSwipeGesture", 0);
         },
         "swipe", Status::warning, "Three-finger drag is on",
         QString::fromUtf8(
             "Swipe won't work yet: three-finger drag uses the same movement. Turn it off in Accessibility › "
             "Pointer Control, or pick four fingers in Lattimo."),
         trackpadUrl, "Open Trackpad Settings", "Use 4 fingers instead"},
        {"three-finger drag, four fingers taken by the system",
         [&](CheckerRig& r) {
             swipe(3)(r);
             // The drag key is also read from the Bluetooth trackpad domain, where 1 counts as on;
             // nothing is stored for the four-finger gesture, so no switch is offered.
             r.reader->table.insert(bluetoothTrackpadDomain + "TrackpadThreeFingerDrag", 1);
         },
         "swipe", Status::warning, "Three-finger drag is on",
         QString::fromUtf8(
             "Swipe won't work yet: three-finger drag uses the same movement. Turn it off in Accessibility › "
             "Pointer Control, or pick four fingers in Lattimo."),
         trackpadUrl, "Open Trackpad Settings", ""},
        {"system uses four, three free", swipe(4), "swipe", Status::warning, "macOS also uses four-finger swipes",
         QString::fromUtf8("Swipe won't work yet: macOS uses four-finger swipes to switch desktops. Turn that off in "
                           "Trackpad › More Gestures, or pick three fingers in Lattimo."),
         trackpadUrl, "Open Trackpad Settings", "Use 3 fingers instead"},
        {"system uses four, three taken by drag",
         [&](CheckerRig& r) {
             swipe(4)(r);
             // The string "yes" counts as drag on, so three fingers are taken too and the row
             // offers no switch.
             r.reader->table.insert(trackpadDomain + "TrackpadThreeFingerDrag", "yes");
         },
         "swipe", Status::warning, "macOS also uses four-finger swipes",
         QString::fromUtf8("Swipe won't work yet: macOS uses four-finger swipes to switch desktops. Turn that off in "
                           "Trackpad › More Gestures, or pick three fingers in Lattimo."),
         trackpadUrl, "Open Trackpad Settings", ""},
        {"system uses three",
         [&](CheckerRig& r) {
             swipe(3)(r);
             // This key under the Bluetooth domain alone is enough for the three-finger
             // system-swipe verdict.
             r.reader->table.insert(bluetoothTrackpadDomain + "TrackpadThreeFingerHorizSwipeGesture", 2);
         },
         "swipe", Status::warning, "macOS also uses three-finger swipes",
         QString::fromUtf8("Swipe won't work yet: macOS uses three-finger swipes to switch desktops. Turn that off in "
                           "Trackpad › More Gestures, or pick four fingers in Lattimo."),
         trackpadUrl, "Open Trackpad Settings", ""},
        {"separate spaces",
         [](CheckerRig& r) {
             // The second frame starts at y = 100, below the first; with spans-displays not
             // stored, two screens give an ok spaces row.
             r.env.screenFrames = {QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100)};
         },
         "spaces", Status::ok, "Displays have separate Spaces", "Each display gets its own row.", "", fixEllipsis, ""},
        {"one space across displays",
         [](CheckerRig& r) {
             r.env.screenFrames = {QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100)};
             // spans-displays stored as true warns and points at Desktop & Dock.
             r.reader->table.insert("com.apple.spaces/spans-displays", true);
         },
         "spaces", Status::warning, QString::fromUtf8("Turn on “Displays have separate Spaces”"),
         QString::fromUtf8(
             "Each display needs its own Spaces. Turn it on in Desktop & Dock › Mission Control, then log out "
             "and back in."),
         dockUrl, "Open Desktop & Dock", ""},
        {"stage manager on",
         [](CheckerRig& r) { r.reader->table.insert("com.apple.WindowManager/GloballyEnabled", "YES"); }, "stage",
         Status::warning, "Stage Manager is on",
         "Stage Manager shrinks and groups windows, which gets in the way of the row. Turn it off in Control Center or "
         "Desktop & Dock.",
         dockUrl, "Open Desktop & Dock", ""},
        {"stage manager unreadable",
         [](CheckerRig& r) { r.reader->table.insert("com.apple.WindowManager/GloballyEnabled", "enabled"); }, "stage",
         Status::ok, "Stage Manager is off", "Windows keep their full size.", "", fixEllipsis, ""},
        {"spaces rearranged (nothing stored)", [](CheckerRig&) {}, "mru-spaces", Status::warning,
         QString::fromUtf8("Turn off “Automatically rearrange Spaces”"),
         QString::fromUtf8(
             "macOS reorders Spaces as you use them, so rows can move around. Turn it off in Desktop & Dock › "
             "Mission Control."),
         dockUrl, "Open Desktop & Dock", ""},
        {"spaces in order", [](CheckerRig& r) { r.reader->table.insert("com.apple.dock/mru-spaces", 0); }, "mru-spaces",
         Status::ok, "Spaces stay in order", "macOS won't shuffle your Spaces.", "", fixEllipsis, ""},
        {"no screens", [](CheckerRig& r) { r.env.screenFrames.clear(); }, "displays", Status::ok, "One display",
         "Nothing to arrange.", "", fixEllipsis, ""},
        {"side by side",
         [](CheckerRig& r) {
             // The second screen sits to the left at x = -100 and is shifted down by 50, which
             // still counts as side by side rather than stacked.
             r.env.screenFrames = {QRectF(0, 0, 100, 100), QRectF(-100, 50, 100, 100)};
         },
         "displays", Status::ok, "Displays sit side by side",
         "Each display keeps its own row. The arrow keys cross from one to the next.", "", fixEllipsis, ""},
        {"stacked",
         [](CheckerRig& r) {
             // The same frames as the spaces cases: one screen directly below the other gives the
             // stacked title.
             r.env.screenFrames = {QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100)};
         },
         "displays", Status::ok, "Displays are stacked", "Off-screen windows stay out of sight.", "", fixEllipsis, ""},
        {"no manager", [](CheckerRig&) {}, "wm", Status::ok, "No other window managers running",
         "Lattimo has your windows to itself.", "", fixEllipsis, ""},
        {"yabai",
         [](CheckerRig& r) {
             // An entry gives the row id, the name used in the title and the quit callback; the
             // row takes the entry's own id in place of "wm" and offers "Quit it".
             r.env.windowManagers = {{"wm-yabai-812", "yabai", [] {}}};
         },
         "wm-yabai-812", Status::warning, "yabai is running", "Quit yabai and turn off its launch at login.", "",
         fixEllipsis, "Quit it"},
        {"login enabled", [](CheckerRig&) {}, "login", Status::info, "Starts at login",
         "Tiling is ready as soon as you log in.", "", fixEllipsis, ""},
        {"login awaiting approval",
         [](CheckerRig& r) { r.env.loginItem = SetupEnvironment::LoginItem::requiresApproval; }, "login", Status::info,
         "Start at login is waiting for approval", QString::fromUtf8("Allow Lattimo in General › Login Items."),
         loginUrl, "Open Login Items", ""},
        {"login off", [](CheckerRig& r) { r.env.loginItem = SetupEnvironment::LoginItem::off; }, "login", Status::info,
         "Doesn't start at login",
         QString::fromUtf8("Turn on Start at login in Settings › General to tile right after a restart."), "",
         fixEllipsis, ""},
    };
    for (const Case& c : cases) {
        CheckerRig rig;
        c.arrange(rig);
        rig.checker.check();
        const SetupCheckItem* row = rig.row(c.id);
        // ASSERT so that a missing row ends this case before row is dereferenced; what names the
        // failing case.
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->status, c.status) << c.what;
        EXPECT_EQ(row->title, c.title) << c.what;
        EXPECT_EQ(row->fix, c.fix) << c.what;
        // value_or(QUrl()) turns an absent URL into an empty string, matching the cases' empty
        // url.
        EXPECT_EQ(row->fixURL.value_or(QUrl()).toString(), c.url) << c.what;
        EXPECT_EQ(row->fixLabel, c.label) << c.what;
        EXPECT_EQ(row->fixAction ? row->fixAction->label : QString(), c.action) << c.what;
        // Every row, in every state, must list at least one thing it affects.
        EXPECT_FALSE(row->affects.isEmpty()) << c.what;
    }
}

TEST(SetupChecker, MissingAccessibilityRunsTheMinuteCheckUntilGranted)
{
    CheckerRig rig;
    rig.env.accessibilityTrusted = false;
    rig.env.loginItem = SetupEnvironment::LoginItem::off;
    rig.checker.check();
    EXPECT_TRUE(rig.checker.hasRequiredFailure());
    EXPECT_EQ(rig.checker.attentionCount(), 2); // accessibility, mru-spaces; never the login row
    // The minute check keeps running while a required row fails.
    EXPECT_TRUE(rig.checker.failureTimerActive());
    // The granted flag stays unset while trust has never been seen.
    EXPECT_FALSE(rig.flags->value("latAccessibilityWasGranted").toBool());

    rig.env.accessibilityTrusted = true;
    // Once trust is found, the flag is set and the repeating check stops.
    rig.checker.check();
    EXPECT_FALSE(rig.checker.hasRequiredFailure());
    EXPECT_FALSE(rig.checker.failureTimerActive());
    EXPECT_TRUE(rig.flags->value("latAccessibilityWasGranted").toBool());

    // Lost again: told apart from never having had it, and the flag is never cleared.
    rig.env.accessibilityTrusted = false;
    // Trust lost after the flag was set: the row switches to the off-and-on-again title and the
    // timer starts again.
    rig.checker.check();
    EXPECT_EQ(rig.row("accessibility")->title, "Accessibility needs turning off and on again");
    EXPECT_TRUE(rig.flags->value("latAccessibilityWasGranted").toBool());
    EXPECT_TRUE(rig.checker.failureTimerActive());
}

TEST(SetupChecker, TheAccessibilityFixPromptsOpensThePaneAndChecksSoon)
{
    // Both fakes replace their services only for this scope; the accessibility fake starts
    // untrusted and counts prompts, and the link fake records opened URLs.
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access(false);
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    CheckerRig rig;
    rig.env.accessibilityTrusted = false;
    rig.checker.check();
    const int before = rig.snapshots;
    // The action prompts once and opens the accessibility pane once, yet takes no snapshot before
    // returning; the check it schedules must arrive within five seconds.
    rig.row("accessibility")->fixAction->perform();
    EXPECT_EQ(access->prompts, 1);
    ASSERT_EQ(links->opened.size(), 1);
    EXPECT_EQ(links->opened.first().toString(), LatSetupChecker::accessibilityURL);
    EXPECT_EQ(rig.snapshots, before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.snapshots > before; }, 5000));
}

TEST(SetupChecker, TheSwipeFixStoresTheOtherCountAndRewritesTheConfiguration)
{
    // The stored settings and the rig's snapshot agree on three fingers, so the action is judged
    // by what it changes in the store.
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.swipeEnabled = true;
        s.swipeFingers = 3;
    });
    // With the writer observing the store, the settings change is expected to reach the engine
    // file read at the end.
    LatConfigWriter::shared().startObserving();
    CheckerRig rig;
    rig.env.swipeEnabled = true;
    rig.env.swipeFingers = 3;
    rig.reader->table.insert(trackpadDomain + "TrackpadThreeFingerDrag", true);
    rig.reader->table.insert(trackpadDomain + "TrackpadFourFingerHorizSwipeGesture", 0);
    rig.checker.check();
    ASSERT_TRUE(rig.row("swipe")->fixAction);

    // The snapshot follows the settings, as the live one does.
    rig.checker.disconnect();
    // Copies the stored finger count into the rig's snapshot on each settingsChanged; the checker
    // is the connection's context object, so the link ends with the checker.
    auto live = [&rig] { rig.env.swipeFingers = LatSettingsStore::shared().settings().swipeFingers; };
    QObject::connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, &rig.checker, live);
    // The row is read right after perform with no waiting, so the action must store four fingers
    // and check again before it returns.
    rig.row("swipe")->fixAction->perform();

    EXPECT_EQ(LatSettingsStore::shared().settings().swipeFingers, 4);
    EXPECT_EQ(rig.row("swipe")->title, "Trackpad swipe is free");
    EXPECT_EQ(rig.row("swipe")->fix, "Four-finger swipes slide the row.");
    // Pending writes are flushed before the engine file is opened, so the read does not race the
    // writer.
    LatSettingsStore::flushWrites();
    QFile config(LatPaths::engineConfigFile());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("fingers_count = 4\n"));
}

TEST(SetupChecker, QuittingAManagerRunsItsQuitAndChecksSoon)
{
    CheckerRig rig;
    QStringList quits;
    // Two managers, each with a quit callback that records which one ran.
    rig.env.windowManagers
        = {{"wm-41", "Rectangle", [&] { quits << "Rectangle"; }}, {"wm-yabai-7", "yabai", [&] { quits << "yabai"; }}};
    rig.checker.check();
    // With managers present there is no plain wm row: each manager gets its own row, in snapshot
    // order, between displays and login.
    EXPECT_EQ(rig.ids(),
              QStringList({"accessibility", "stage", "mru-spaces", "displays", "wm-41", "wm-yabai-7", "login"}));

    const int before = rig.snapshots;
    QElapsedTimer clock;
    clock.start();
    // Only the chosen row's callback runs, and it has run by the time perform returns.
    rig.row("wm-yabai-7")->fixAction->perform();
    EXPECT_EQ(quits, QStringList({"yabai"}));
    // The snapshot loses that manager, so the delayed check must drop its row.
    rig.env.windowManagers.removeLast();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots > before; }, 5000));
    EXPECT_GE(clock.elapsed(), 1100); // the fix is given time to take effect
    EXPECT_EQ(rig.row("wm-yabai-7"), nullptr);
}

TEST(SetupChecker, ARecheckWaitsAndRunsOnceHoweverOftenItIsAsked)
{
    CheckerRig rig;
    QSignalSpy changes(&rig.checker, &LatSetupChecker::itemsChanged);
    QElapsedTimer clock;
    clock.start();
    // Two rechecks in a row: the checker reports checking at once and emits one itemsChanged, but
    // takes no snapshot yet.
    rig.checker.recheck();
    rig.checker.recheck();
    EXPECT_TRUE(rig.checker.isChecking());
    EXPECT_EQ(rig.snapshots, 0);
    EXPECT_EQ(changes.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.checker.isChecking(); }, 5000));
    // The check waits at least 300 ms before taking its snapshot.
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(rig.snapshots, 1);
    EXPECT_EQ(changes.size(), 3); // checking, the first rows, done
    QTest::qWait(500);
    // Half a second later there is still one snapshot, so the second recheck joined the first
    // instead of queueing another.
    EXPECT_EQ(rig.snapshots, 1);

    // An unchanged result is no change.
    rig.checker.check();
    EXPECT_EQ(changes.size(), 3);
}

TEST(SetupChecker, StartObservesActivationSettingsAndAccessibilityOnce)
{
    LatScopedFake<LatAccessibilityService, FakeAccessibility> access(true);
    CheckerRig rig;
    // start() is called twice; the counts below show that the second call neither checks again nor
    // adds observers.
    rig.checker.start();
    rig.checker.start();
    EXPECT_TRUE(rig.checker.started());
    EXPECT_EQ(rig.snapshots, 1);

    // Becoming active checks synchronously; becoming inactive does not check at all.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rig.snapshots, 2);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(rig.snapshots, 2);

    // Toggling between 3 and 4 makes this a real change whatever the store held, so
    // settingsChanged is emitted.
    LatSettingsStore::shared().update([](LatSettings& s) { s.swipeFingers = s.swipeFingers == 3 ? 4 : 3; });
    EXPECT_EQ(rig.snapshots, 2); // a moment later
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 3; }, 5000));
    // Waiting twice the delay gives a second observer time to fire; the count staying at three
    // shows there is only one.
    QTest::qWait(2 * LatSetupChecker::settingsChangeCheckDelay.count());
    EXPECT_EQ(rig.snapshots, 3); // one observer, not two

    // A trust change from the accessibility fake also schedules a check instead of running one in
    // place.
    access->setTrusted(false);
    EXPECT_EQ(rig.snapshots, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 4; }, 5000));
    // A short wait after the fourth snapshot catches any extra check.
    QTest::qWait(100);
    EXPECT_EQ(rig.snapshots, 4);
}

// A burst of changes (a slider dragged) checks once: the waiting check covers every change
// after it was scheduled, and reads the settings as they are when it runs. A change after it
// ran schedules the next.
TEST(SetupChecker, ABurstOfSettingsChangesChecksOnce)
{
    CheckerRig rig;
    rig.checker.start();
    ASSERT_EQ(rig.snapshots, 1);
    LatSettingsStore& store = LatSettingsStore::shared();
    // Fifty distinct values from 0.12 to 1.1, each a real change, emitted back to back.
    for (int i = 1; i <= 50; ++i)
        store.update([i](LatSettings& s) { s.swipeSensitivity = 0.1 + 0.02 * i; });
    EXPECT_TRUE(rig.checker.settingsCheckPending());
    EXPECT_EQ(rig.snapshots, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 2; }, 5000));
    EXPECT_FALSE(rig.checker.settingsCheckPending());
    // Three delays later there are still two snapshots: the whole burst was covered by one check.
    QTest::qWait(3 * LatSetupChecker::settingsChangeCheckDelay.count());
    EXPECT_EQ(rig.snapshots, 2);

    // 1.5 differs from the last value, 1.1, so this change after the check schedules another.
    store.update([](LatSettings& s) { s.swipeSensitivity = 1.5; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.snapshots == 3; }, 5000));
}

TEST(SetupChecker, TheSwipeIsJudgedWithTheFingerCountTheEngineIsGiven)
{
    // No processes to look through: the snapshot is about the settings.
    LatScopedFake<LatProcessListService, FakeProcessList> processes;
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    // Three-finger drag is on and four-finger swipes are free, so the verdict tells three
    // fingers from the rest.
    CheckerRig rig;
    rig.reader->table.insert(trackpadDomain + "TrackpadThreeFingerDrag", true);
    rig.reader->table.insert(trackpadDomain + "TrackpadFourFingerHorizSwipeGesture", 0);
    // Counts inside and outside the usable range, plus zero, a negative and the largest qint64.
    const qint64 stored[] = {2, 3, 4, 5, 0, -1, std::numeric_limits<qint64>::max()};
    for (const qint64 count : stored) {
        LatSettingsStore::shared().update([count](LatSettings& s) {
            s.swipeEnabled = true;
            s.swipeFingers = count;
        });
        const QString toml
            = LatConfigGenerator::toml(LatSettingsStore::shared().settings(), LatConfigWriter::inputs(false));
        // The count is taken from the generated engine TOML, since it may differ from the stored
        // one.
        const auto line = QRegularExpression(QStringLiteral("\\nfingers_count = (-?\\d+)\\n")).match(toml);
        ASSERT_TRUE(line.hasMatch()) << count;
        const qint64 rendered = line.captured(1).toLongLong();

        const SetupEnvironment env = SetupEnvironment::live();
        // live() must already carry the rendered count, not the stored one.
        EXPECT_EQ(env.swipeFingers, rendered) << count;
        SetupEnvironment engines = env;
        engines.swipeFingers = rendered;
        const auto swipeRow = [&](const SetupEnvironment& snapshot) {
            // buildItems turns a snapshot into rows without running a check.
            const QList<SetupCheckItem> rows = rig.checker.buildItems(snapshot);
            return *std::find_if(rows.begin(), rows.end(), [](const SetupCheckItem& r) { return r.id == "swipe"; });
        };
        const SetupCheckItem judged = swipeRow(env);
        // Judging the live snapshot and one forced to the rendered count must give the same swipe
        // row.
        EXPECT_TRUE(judged == swipeRow(engines)) << count << ": " << judged.title.toStdString();
        // With drag on and four fingers free, only a rendered three warns.
        EXPECT_EQ(judged.status, rendered == 3 ? Status::warning : Status::ok) << count;
    }
}

TEST(SetupChecker, WithoutPreferenceDomainsTheSystemRowsAreFine)
{
    // Preference files go in a folder under an isolated home, named by LAT_PREFERENCES_DIR; the
    // service is reset after the variable is set so that later lookups start fresh.
    const QString dir = LatTestEnv::isolateHome() + "/prefs";
    ASSERT_TRUE(QDir().mkpath(dir));
    qputenv("LAT_PREFERENCES_DIR", dir.toUtf8());
    LatService<LatPreferenceDomainsService>::reset();
    // Writes one domain file as the domain name plus .json in that folder, replacing any earlier
    // contents.
    auto write = [&](const QString& domain, const QByteArray& text) {
        QFile file(dir + '/' + domain + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    QTemporaryDir flags;
    SetupEnvironment env = calmEnvironment();
    env.swipeEnabled = true;
    env.swipeFingers = 4;
    env.screenFrames = {QRectF(0, 0, 1440, 900), QRectF(1440, 0, 1440, 900)};
    // A real defaults reader this time, flags in a temporary folder, and a snapshot function that
    // returns env.
    LatSetupChecker checker(std::make_shared<LatSystemDefaultsReader>(),
                            std::make_shared<LatUserDefaults>(flags.filePath("flags.ini")), [&] { return env; });
    // Returns the status of the row with the given id, failing the test and returning info when no
    // such row exists.
    auto status = [&](const QString& id) {
        for (const SetupCheckItem& item : checker.items()) {
            if (item.id == id)
                return item.status;
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return Status::info;
    };

    // With no domain files at all, neither the four-finger swipe nor mru-spaces warns.
    checker.check();
    EXPECT_EQ(checker.attentionCount(), 0);
    EXPECT_EQ(status("swipe"), Status::ok);
    EXPECT_EQ(status("mru-spaces"), Status::ok);

    // A file that is no JSON object is no domain.
    write("com.apple.dock", "[]");
    // A JSON array and a truncated object are both ignored, so the rows stay as with no file.
    write("com.apple.AppleMultitouchTrackpad", "{");
    checker.check();
    EXPECT_EQ(checker.attentionCount(), 0);

    // Domains without the keys: the system's defaults apply.
    write("com.apple.dock", "{}");
    // Empty objects are domains without keys, so the system defaults apply: four-finger swipes and
    // Space rearranging count as on, and both rows warn.
    write("com.apple.driver.AppleBluetoothMultitouch.trackpad", "{}");
    checker.check();
    EXPECT_EQ(status("swipe"), Status::warning);
    EXPECT_EQ(status("mru-spaces"), Status::warning);
    EXPECT_EQ(checker.attentionCount(), 2);

    // And their stored values.
    write("com.apple.dock", R"({"mru-spaces": false})");
    // Storing mru-spaces as false and the four-finger gesture as 0 clears both warnings.
    write("com.apple.driver.AppleBluetoothMultitouch.trackpad", R"({"TrackpadFourFingerHorizSwipeGesture": 0})");
    checker.check();
    EXPECT_EQ(checker.attentionCount(), 0);
}
