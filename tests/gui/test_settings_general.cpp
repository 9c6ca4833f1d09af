// The General page built alone: what each control writes, following changes made elsewhere
// without writing, the login item (faked, and the real autostart entry), the configuration
// file's buttons, keyboard and screen-reader access, and pictures.
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatStatusDot.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakeSettingsLink.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/linux/LinuxLoginItem.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsImportBanner.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "support/LatAccessibleEvents.h"
#include "support/LatTestEnv.h"
#include "test_kit_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Status = LatLoginItemService::Status;

// Flushes the store's background writes first, so the bytes include every update made so far. A
// missing or unreadable file gives an empty array.
QByteArray readBytes(const QString& path)
{
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent folders. It also flushes pending store writes first, so the bytes
// written here come after them.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    LatSettingsStore::flushWrites(); // the files are written in the background
    QFile file(path);
    // Truncate, so shorter content leaves no tail of the old file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An empty object when the file is missing or is not a JSON object, since QJsonDocument::fromJson
// then gives a null document.
QJsonObject settingsJson() { return QJsonDocument::fromJson(readBytes(LatPaths::settingsFile())).object(); }

// The file's bytes and its modification time to the nanosecond: a rewrite of the same bytes
// still shows.
struct FileStamp
{
    QByteArray bytes;
    qint64 seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;

    // Reads the bytes through readBytes, so writes are flushed first, then takes st_mtim's seconds
    // and nanoseconds. If stat fails both stay 0. The defaulted == compares all three fields.
    static FileStamp of(const QString& path)
    {
        FileStamp stamp{readBytes(path)};
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            stamp.seconds = info.st_mtim.tv_sec;
            stamp.nanoseconds = info.st_mtim.tv_nsec;
        }
        return stamp;
    }
};

// Keys whose values differ between two versions of settings.json.
QJsonObject changes(const QJsonObject& before, const QJsonObject& after)
{
    // Holds each key of `after` whose value differs from `before`, including keys new in `after`,
    // with its new value. Example: before {a:1,b:2}, after {a:1,b:3,c:4} gives {b:3,c:4}.
    QJsonObject diff;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value())
            diff.insert(it.key(), it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            diff.insert(it.key(), QJsonValue::Undefined);
    }
    return diff;
}

// A page shown on its own at the settings window's page size.
struct ShownPage
{
    // Defaults to 695 × 900. A failed exposure is only an EXPECT, so the test goes on and fails
    // later on its own checks.
    explicit ShownPage(int width = 695, int height = 900)
    {
        page.resize(width, height);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    GeneralSettingsView page;
};

QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

// Clicks the widget's centre; the switches and buttons here react to a click anywhere inside.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

} // namespace

// Each control, used by mouse or key, must change exactly one key of settings.json. The cases run
// in order and each starts from the state the one before left. The login item starts enabled, so
// the first click turns it off and Space turns it on again. The picker goes to Light by click, to
// Dark by Right arrow, then back to Automatic.
TEST(GeneralPage, EachControlWritesOnlyItsOwnField)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::enabled);
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    // A saved file to compare against, with every field written out.
    LatSettingsStore::shared().update([](LatSettings& s) { s.focusFollowsMouse = true; });

    struct Case
    {
        const char* what;
        std::function<void()> act;
        QJsonObject expected;
    };
    // Gives the widget focus the way Tab would before typing, since the key only reaches the
    // focused widget.
    auto key = [](QWidget* w, Qt::Key k) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, k);
    };
    const Case cases[] = {
        {"login switch off", [&] { click(page.loginRow()->toggle()); }, {{"startAtLogin", false}}},
        {"login switch on by Space", [&] { key(page.loginRow()->toggle(), Qt::Key_Space); }, {{"startAtLogin", true}}},
        {"appearance Light",
         [&] {
             QTest::mouseClick(page.appearancePicker(), Qt::LeftButton, {},
                               page.appearancePicker()->segmentRect(1).center());
         },
         {{"appearanceMode", "light"}}},
        {"appearance by arrow", [&] { key(page.appearancePicker(), Qt::Key_Right); }, {{"appearanceMode", "dark"}}},
        {"appearance back to Automatic",
         [&] {
             QTest::mouseClick(page.appearancePicker(), Qt::LeftButton, {},
                               page.appearancePicker()->segmentRect(0).center());
         },
         {{"appearanceMode", "system"}}},
        {"custom config on", [&] { click(page.customConfigRow()->toggle()); }, {{"useCustomConfigFile", true}}},
        {"custom config off by Return",
         [&] { key(page.customConfigRow()->toggle(), Qt::Key_Return); },
         {{"useCustomConfigFile", false}}},
        {"focus follows mouse off",
         [&] { click(page.focusFollowsMouseRow()->toggle()); },
         {{"focusFollowsMouse", false}}},
        {"mouse follows focus on",
         [&] { click(page.mouseFollowsFocusRow()->toggle()); },
         {{"mouseFollowsFocus", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject before = settingsJson();
        ASSERT_FALSE(before.isEmpty());
        c.act();
        // The diff must be exactly the one expected key with its new value.
        EXPECT_EQ(changes(before, settingsJson()), c.expected);
    }
    // The login item followed its switch.
    EXPECT_EQ(login->unregistrations, 1);
    EXPECT_EQ(login->registrations, 1);
}

// Changes made through the store or a reloaded file must show on the page without rewriting the
// file or calling the login item. The page showing a change must not announce a second one.
TEST(GeneralPage, FollowsChangesMadeElsewhereWithoutWritingAnything)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::notFound);
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    QSignalSpy changes(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged);

    struct Case
    {
        const char* what;
        std::function<void()> change; // made elsewhere
        std::function<bool()> shown;  // the page shows it
    };
    const Case cases[] = {
        {"through the store",
         [] {
             LatSettingsStore::shared().update([](LatSettings& s) {
                 s.appearanceMode = LatSettings::AppearanceMode::dark;
                 s.useCustomConfigFile = true;
                 s.focusFollowsMouse = true;
                 s.mouseFollowsFocus = true;
                 s.startAtLogin = false;
             });
         },
         [&] {
             // Index 2 of the picker is Dark, following the segment order Automatic, Light, Dark
             // checked in the keyboard test.
             return page.appearancePicker()->currentIndex() == 2 && page.customConfigRow()->toggle()->isChecked()
                    && page.focusFollowsMouseRow()->toggle()->isChecked()
                    && page.mouseFollowsFocusRow()->toggle()->isChecked()
                    // notFound: the switch shows the stored choice
                    && !page.loginRow()->toggle()->isChecked();
         }},
        {"a hand-edited file, read again",
         [] {
             // Edits the saved file directly, then reload() makes the store read it, as after an
             // edit by hand outside the app.
             QJsonObject json = settingsJson();
             json["appearanceMode"] = "light";
             json["useCustomConfigFile"] = false;
             json["mouseFollowsFocus"] = false;
             json["startAtLogin"] = true;
             writeBytes(LatPaths::settingsFile(), QJsonDocument(json).toJson());
             LatSettingsStore::shared().reload();
         },
         [&] {
             return page.appearancePicker()->currentIndex() == 1 && !page.customConfigRow()->toggle()->isChecked()
                    && page.focusFollowsMouseRow()->toggle()->isChecked()
                    && !page.mouseFollowsFocusRow()->toggle()->isChecked() && page.loginRow()->toggle()->isChecked();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = changes.size();
        c.change();
        // Taken right after the change, so a rewrite caused by the page reacting shows in the
        // modification time even if the bytes are the same.
        const FileStamp stamp = FileStamp::of(LatPaths::settingsFile());
        ASSERT_TRUE(QTest::qWaitFor(c.shown, 2000));
        // Lets queued reactions run before the file is compared again.
        QCoreApplication::processEvents();
        EXPECT_EQ(FileStamp::of(LatPaths::settingsFile()), stamp);
        // One announcement for the change itself; showing it started no second one.
        EXPECT_LE(changes.size() - before, 1);
    }
    // Neither case may call the login service in either direction.
    EXPECT_EQ(login->registrations + login->unregistrations, 0);
}

// The status wins over the stored choice, except for notFound, where the switch shows what is
// stored. Example: notRegistered with true stored still shows off, and enabled with false stored
// shows on. Only requiresApproval shows the approval row.
TEST(GeneralPage, LoginRowFollowsTheItemsStatus)
{
    struct Case
    {
        Status status;
        bool stored;
        bool switchOn;
        QString caption;
        bool approvalRow;
    };
    const Case cases[] = {
        {Status::notRegistered, true, false, "Off", false},
        {Status::enabled, false, true, "Lattimo opens when you log in", false},
        {Status::requiresApproval, false, true, "Waiting for approval in System Settings", true},
        {Status::notFound, true, true, "Available once Lattimo is in Applications", false},
        {Status::notFound, false, false, "Available once Lattimo is in Applications", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << " stored " << c.stored);
        // A fresh fake and a fresh page for each case. The store is set before the page is built,
        // so the page reads both when it is made.
        LatScopedFake<LatLoginItemService, FakeLoginItem> login(c.status);
        LatSettingsStore::shared().update([&](LatSettings& s) { s.startAtLogin = c.stored; });
        ShownPage shown;
        GeneralSettingsView& page = shown.page;
        EXPECT_EQ(page.loginRow()->toggle()->isChecked(), c.switchOn);
        EXPECT_EQ(page.loginRow()->caption(), c.caption);
        EXPECT_EQ(page.approvalRow()->isVisible(), c.approvalRow);
        EXPECT_EQ(accessible(page.loginRow()->toggle())->state().checked, c.switchOn);
    }
}

TEST(GeneralPage, ApprovalGivenElsewhereShowsOnReturn)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::notRegistered);
    LatScopedFake<LatSettingsLinkService, FakeSettingsLink> links;
    // Registering makes the fake report requiresApproval, so turning the switch on leads to the
    // approval row.
    login->afterRegister = Status::requiresApproval;
    ShownPage shown;
    GeneralSettingsView& page = shown.page;

    click(page.loginRow()->toggle());
    EXPECT_EQ(page.loginRow()->caption(), "Waiting for approval in System Settings");
    ASSERT_TRUE(page.approvalRow()->isVisible());
    click(page.openLoginItemsButton());
    // The button opens the login items address through the settings-link service, once.
    EXPECT_EQ(links->opened, QList<QUrl>{QUrl(LatSetupChecker::loginItemsURL)});

    // Approved in the system's settings; nothing changes until the app is active again.
    login->current = Status::enabled;
    // The application-state signal is emitted directly to act as the app losing focus; going
    // inactive must not refresh anything.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(page.approvalRow()->isVisible());
    // Becoming active again re-reads the status, which the fake now reports as enabled.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(page.loginRow()->caption(), "Lattimo opens when you log in");
    EXPECT_FALSE(page.approvalRow()->isVisible());
    EXPECT_TRUE(page.loginRow()->toggle()->isChecked());

    // Removed elsewhere while the page was hidden: showing it reads the status again.
    page.hide();
    // The status changes while the page is hidden; showing it again must pick up the change.
    login->current = Status::notRegistered;
    page.show();
    EXPECT_EQ(page.loginRow()->caption(), "Off");
    EXPECT_FALSE(page.loginRow()->toggle()->isChecked());
}

// A failed registration must put the failure text after "Couldn't update: " in the caption while
// the store and file keep the user's choice. The next toggle clears that text.
TEST(GeneralPage, AFailedLoginChangeSaysWhyAndStillKeepsTheChoice)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::notFound);
    LatSettingsStore::shared().update([](LatSettings& s) { s.startAtLogin = false; });
    login->failure = "the item is gone";
    ShownPage shown;
    GeneralSettingsView& page = shown.page;

    click(page.loginRow()->toggle());
    // Exactly one registration attempt was made for the click.
    EXPECT_EQ(login->registrations, 1);
    EXPECT_EQ(page.loginRow()->caption(), "Couldn't update: the item is gone");
    EXPECT_TRUE(LatSettingsStore::shared().settings().startAtLogin);
    EXPECT_EQ(settingsJson().value("startAtLogin"), QJsonValue(true));
    // notFound still: the switch shows the stored choice.
    EXPECT_TRUE(page.loginRow()->toggle()->isChecked());

    // The text stays until the next change of the switch, which clears it.
    LatSettingsStore::shared().update([](LatSettings& s) { s.focusFollowsMouse = true; });
    EXPECT_EQ(page.loginRow()->caption(), "Couldn't update: the item is gone");
    // With the failure cleared, the next click turns the choice off and the caption returns to its
    // normal text.
    login->failure.clear();
    click(page.loginRow()->toggle());
    EXPECT_EQ(page.loginRow()->caption(), "Off");
    EXPECT_FALSE(LatSettingsStore::shared().settings().startAtLogin);
}

// The real autostart entry in this test's private config folder.
TEST(GeneralPage, LoginSwitchDrivesTheAutostartEntry)
{
    // The entry's path must be inside the test's own home, so the test never touches the real
    // user's autostart folder.
    const QString entry = LinuxLoginItem::autostartFile();
    ASSERT_TRUE(entry.startsWith(LatTestEnv::home()));
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    SettingsSwitch* toggle = page.loginRow()->toggle();
    // Precondition: no entry at the start, so the switch is off.
    ASSERT_FALSE(toggle->isChecked());
    EXPECT_EQ(page.loginRow()->caption(), "Off");

    click(toggle);
    EXPECT_TRUE(QFileInfo::exists(entry));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(page.loginRow()->caption(), "Lattimo opens when you log in");

    click(toggle);
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(page.loginRow()->caption(), "Off");
    EXPECT_EQ(settingsJson().value("startAtLogin"), QJsonValue(false));

    // A plain file where the autostart folder should be: the entry can't be made.
    const QString folder = QFileInfo(entry).absolutePath();
    // Replaces the autostart folder with a plain file, so creating the entry must fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeBytes(folder, "not a folder");
    click(toggle);
    // The caption names the blocking path. The switch stays off because no entry exists, while the
    // store and file record the choice as true. The blocking file is left untouched.
    EXPECT_EQ(page.loginRow()->caption(), "Couldn't update: " + folder + " is not a folder");
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(settingsJson().value("startAtLogin"), QJsonValue(true));
    EXPECT_EQ(readBytes(folder), "not a folder");
    // Turning it off finds no entry to remove, which is no failure.
    page.setStartAtLogin(false);
    EXPECT_EQ(page.loginRow()->caption(), "Off");
    EXPECT_EQ(settingsJson().value("startAtLogin"), QJsonValue(false));
    // With the folder back the next try works.
    ASSERT_TRUE(QFile::remove(folder));
    click(toggle);
    EXPECT_TRUE(QFileInfo::exists(entry));
    EXPECT_EQ(page.loginRow()->caption(), "Lattimo opens when you log in");
}

// startObserving has the writer react to store changes. While the custom-config switch is on,
// settings changes must leave the hand-written engine file alone. Once it is off they rewrite it
// again.
TEST(GeneralPage, CustomModeKeepsEngineTomlThroughSettingsChanges)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login;
    LatConfigWriter::shared().startObserving();
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    const QString toml = LatPaths::engineConfigFile();

    click(page.customConfigRow()->toggle());
    ASSERT_TRUE(LatSettingsStore::shared().settings().useCustomConfigFile);
    const QByteArray mine = "# mine\n[options]\nfocus_follows_mouse = false\n";
    writeBytes(toml, mine);
    // Turns focus-follows-mouse on and mouse-follows-focus on; the file must still hold the
    // hand-written bytes.
    click(page.focusFollowsMouseRow()->toggle());
    click(page.mouseFollowsFocusRow()->toggle());
    ASSERT_TRUE(LatSettingsStore::shared().settings().focusFollowsMouse);
    EXPECT_EQ(readBytes(toml), mine);

    // Out of custom mode the page's changes reach the file again.
    click(page.customConfigRow()->toggle());
    // After leaving custom mode the file is regenerated and carries the focus-follows-mouse value
    // set while it was custom.
    EXPECT_NE(readBytes(toml), mine);
    EXPECT_TRUE(readBytes(toml).contains("focus_follows_mouse = true"));
}

TEST(GeneralPage, ConfigRowShowsTheHomeFolderAsTilde)
{
    struct Case
    {
        QString path, home, shown;
    };
    // The home prefix is replaced only at the start of the path and only at a folder boundary:
    // /home/ab is not under /home/a. A trailing slash on home is accepted, and a path equal to
    // home becomes "~". A home of "/" or "" leaves the path as it is.
    const Case cases[] = {
        {"/home/a/.local/share/Lattimo/engine.toml", "/home/a", "~/.local/share/Lattimo/engine.toml"},
        {"/home/a/x", "/home/a/", "~/x"},
        {"/home/a", "/home/a", "~"},
        {"/home/ab/x", "/home/a", "/home/ab/x"},
        {"/srv/home/a/x", "/home/a", "/srv/home/a/x"},
        {"/data/Lattimo/engine.toml", "/home/a", "/data/Lattimo/engine.toml"},
        {"/home/a/b/home/a/c", "/home/a", "~/b/home/a/c"},
        {"/x/engine.toml", "/", "/x/engine.toml"},
        {"/x/engine.toml", "", "/x/engine.toml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralSettingsView::abbreviatingHome(c.path, c.home), c.shown)
            << c.path.toStdString() << " in " << c.home.toStdString();

    ShownPage shown;
    EXPECT_EQ(shown.page.configFileRow()->title(), "engine.toml");
    // The title is the file name alone; the caption is the engine file's full path with the home
    // folder shown as "~".
    EXPECT_EQ(shown.page.configFileRow()->caption(), "~" + LatPaths::engineConfigFile().mid(QDir::homePath().size()));
}

// Reveal and Open in Editor must go through the workspace service. Reveal opens the support folder
// when there is no file to select. Open creates a missing file empty and opens it even when the
// service cannot, and opens an existing file unchanged.
TEST(GeneralPage, RevealAndOpenInEditorGoThroughTheWorkspace)
{
    LatScopedFake<LatWorkspaceService, FakeWorkspace> workspace;
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    const QString toml = LatPaths::engineConfigFile();
    const QString support = LatPaths::appSupportDir();
    // Removes the support folder first, so neither the folder nor the engine file exists.
    ASSERT_TRUE(QDir(support).removeRecursively());

    // Nothing to select yet: the support folder opens, made first.
    click(page.revealButton());
    EXPECT_TRUE(workspace->revealed.isEmpty());
    // With no file, the folder is opened rather than revealed, and it is created first.
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl::fromLocalFile(support)});
    EXPECT_TRUE(QFileInfo(support).isDir());
    EXPECT_FALSE(QFileInfo::exists(toml));

    // A missing file is created empty, then opened, even when nothing can open it.
    workspace->opened.clear();
    // The fake now fails to open anything; the file must be created and the open requested anyway.
    workspace->opens = false;
    click(page.openInEditorButton());
    EXPECT_TRUE(QFileInfo(toml).isFile());
    EXPECT_EQ(QFileInfo(toml).size(), 0);
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl::fromLocalFile(toml)});

    // An existing file is opened as it is: not rewritten, not truncated.
    workspace->opened.clear();
    workspace->opens = true;
    writeBytes(toml, "# hand edits\n");
    // Compared to the nanosecond later, so even a rewrite of the same bytes would show.
    const FileStamp before = FileStamp::of(toml);
    page.openInEditorButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page.openInEditorButton(), Qt::Key_Space);
    EXPECT_EQ(FileStamp::of(toml), before);
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl::fromLocalFile(toml)});

    // Now that the file exists, Reveal selects it instead of opening the folder.
    click(page.revealButton());
    EXPECT_EQ(workspace->revealed, QStringList{toml});
}

// Tab must visit the nine controls in this order. At each stop the focused widget, role, name and
// description are checked, and the focus event a screen reader gets for the next stop must carry
// the same name and description. Waiting for approval adds the Open Login Items button to the
// order.
TEST(GeneralPage, KeyboardReachesEveryControlAndAScreenReaderKnowsIt)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::requiresApproval);
    ShownPage shown;
    GeneralSettingsView& page = shown.page;
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    struct Stop
    {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        QString description; // what the name alone leaves out
    };
    const QList<Stop> stops = {
        {page.loginRow()->toggle(), QAccessible::CheckBox, "Start at login", "Waiting for approval in System Settings"},
        {page.openLoginItemsButton(), QAccessible::Button, "Open Login Items", {}},
        {page.appearancePicker(), QAccessible::Grouping, "Lattimo windows", {}},
        {page.restartButton(), QAccessible::Button, "Restart", "Restart the engine"},
        {page.customConfigRow()->toggle(), QAccessible::CheckBox, "Use custom config file", "Edit engine.toml by hand"},
        {page.revealButton(), QAccessible::Button, "Reveal", "Reveal engine.toml in the file manager"},
        {page.openInEditorButton(), QAccessible::Button, "Open in Editor", "Open engine.toml in a text editor"},
        {page.focusFollowsMouseRow()->toggle(), QAccessible::CheckBox, "Focus follows mouse",
         "Hovering a window focuses it"},
        {page.mouseFollowsFocusRow()->toggle(), QAccessible::CheckBox, "Mouse follows focus",
         "The pointer jumps to the focused window"},
    };
    // Focus starts on the login switch as if reached by Tab.
    stops.first().widget->setFocus(Qt::TabFocusReason);
    // What a screen reader reads at each stop, as the focus arrives there.
    LatAccessibleEvents events;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const Stop& stop = stops[i];
        SCOPED_TRACE(stop.name.toStdString());
        ASSERT_EQ(QApplication::focusWidget(), stop.widget);
        QAccessibleInterface* iface = accessible(stop.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), stop.role);
        EXPECT_EQ(iface->text(QAccessible::Name), stop.name);
        EXPECT_EQ(iface->text(QAccessible::Description), stop.description);
        EXPECT_TRUE(iface->state().focusable);
        if (i + 1 < stops.size()) {
            events.clear();
            QTest::keyClick(stop.widget, Qt::Key_Tab);
            // Focus events recorded since the clear just before the Tab.
            const auto focus = events.of(QAccessible::Focus);
            ASSERT_FALSE(focus.isEmpty());
            // For the grouping picker, only the fact that a focus event came is checked, not which
            // object or texts it carried.
            if (stops[i + 1].role != QAccessible::Grouping) {
                EXPECT_EQ(focus.last().object, stops[i + 1].widget);
                EXPECT_EQ(focus.last().name, stops[i + 1].name);
                EXPECT_EQ(focus.last().description, stops[i + 1].description);
            }
        }
    }

    // The picker's segments and the engine's state.
    QAccessibleInterface* picker = accessible(page.appearancePicker());
    // Three segments read as radio buttons; only Automatic, the first, is checked.
    ASSERT_EQ(picker->childCount(), 3);
    const QStringList segments = {"Automatic", "Light", "Dark"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picker->child(i)->role(), QAccessible::RadioButton);
        EXPECT_EQ(picker->child(i)->text(QAccessible::Name), segments[i]);
        EXPECT_EQ(picker->child(i)->state().checked, i == 0);
    }
    QAccessibleInterface* pill = accessible(page.enginePill());
    EXPECT_EQ(pill->role(), QAccessible::StaticText);
    // The engine reads as stopped, and its row's caption says tiling is paused.
    EXPECT_EQ(pill->text(QAccessible::Name), "Stopped");
    EXPECT_EQ(page.engineRow()->caption(), "Tiling is paused");
}

// The pill's word, dot colour, ping, accessible name and fixed height must follow each state.
// Running appears twice, so the return to running after other states is covered. Each change waits
// up to 3000 ms for the transition to finish before the next.
TEST(GeneralPage, EnginePillShowsTheState)
{
    using State = EngineController::State;
    struct Case
    {
        State state;
        QString text;
        const LatColor* dot;
        bool pings;
    };
    const Case cases[] = {
        {State::running(), "Running", &LatTheme::success, true},
        {State::crashed("Engine binary not found"), "Crashed", &LatTheme::accent, false},
        {State::stopped(), "Stopped", &LatTheme::muted, false},
        {State::running(), "Running", &LatTheme::success, true},
    };
    kit::Appearance appearance(false);
    EngineStatusPill pill;
    pill.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pill));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        pill.setState(c.state);
        EXPECT_EQ(pill.text(), c.text);
        // Dot colours are compared as resolved for the light appearance.
        EXPECT_EQ(pill.dot()->color().resolve(false), c.dot->resolve(false));
        EXPECT_EQ(pill.dot()->pings(), c.pings);
        EXPECT_EQ(accessible(&pill)->text(QAccessible::Name), c.text);
        EXPECT_EQ(pill.sizeHint().height(), EngineStatusPill::pillHeight);
        // The old word fades out into the new one and lands.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pill.transition() == 1; }, 3000));
    }

    // A strip of the three states in each appearance.
    for (const bool dark : {false, true}) {
        appearance.set(dark);
        // Room for three pills of up to 110 wide each, drawn at a device pixel ratio of 2 on the
        // raised colour.
        QImage strip(QSize(3 * 110, 34) * 2, QImage::Format_ARGB32_Premultiplied);
        strip.setDevicePixelRatio(2);
        strip.fill(QColor(LatTheme::raised));
        QPainter painter(&strip);
        int x = 4;
        for (const State& state : {State::running(), State::stopped(), State::crashed("x")}) {
            EngineStatusPill one(state);
            one.resize(one.sizeHint());
            painter.drawImage(QPoint(x, 4), kit::render(one, 2));
            // Each pill goes 12 after the previous one's width.
            x += one.width() + 12;
        }
        painter.end();
        kit::saveArtifact(strip, QStringLiteral("settings-general-engine-pill-%1.png").arg(dark ? "dark" : "light"));
    }
}

namespace {

// The picture as the window shows it, on its background.
QImage onWindowBackground(const QImage& image)
{
    // Keeps the picture's device pixel ratio and paints it over the window's background colour, so
    // transparent parts look as they do in the window.
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(QColor(LatTheme::bg));
    QPainter(&out).drawImage(QPoint(), image);
    return out;
}

// Every control whole and at its own size inside its card, no control over a text, and every
// text as tall as its lines need: nothing cut or overlapping.
void expectEverythingFits(GeneralSettingsView& page)
{
    QWidget* column = page.column();
    auto rectIn = [column](const QWidget* w) { return QRect(w->mapTo(column, QPoint()), w->size()); };
    QList<QWidget*> controls;
    for (QWidget* w : column->findChildren<QWidget*>()) {
        // Controls are the visible buttons, segmented pickers and engine pills; at least nine must
        // be found for the checks to mean anything.
        if (w->isVisibleTo(&page)
            && (qobject_cast<QAbstractButton*>(w) || qobject_cast<LatSegmentedPicker*>(w)
                || qobject_cast<EngineStatusPill*>(w)))
            controls.append(w);
    }
    ASSERT_GE(controls.size(), 9);
    QList<LatLabel*> texts;
    for (LatLabel* text : column->findChildren<LatLabel*>()) {
        // Empty labels are skipped, since they take no lines and may have no size.
        if (text->isVisibleTo(&page) && !text->text().isEmpty())
            texts.append(text);
    }
    for (LatLabel* text : texts) {
        SCOPED_TRACE(text->text().toStdString());
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_TRUE(column->rect().contains(rectIn(text)));
    }
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className() + (" " + control->accessibleName().toStdString()));
        // A control must be at least as wide as its size hint: never squeezed.
        EXPECT_GE(control->width(), control->sizeHint().width());
        QWidget* card = control->parentWidget();
        // Walks up to the nearest ancestor whose parent is a SettingsGroup, taken as the control's
        // card; null if there is none.
        while (card && !qobject_cast<SettingsGroup*>(card->parentWidget()))
            card = card->parentWidget();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(rectIn(card).contains(rectIn(control)));
        for (LatLabel* text : texts)
            EXPECT_FALSE(rectIn(text).intersects(rectIn(control))) << text->text().toStdString();
    }
}

} // namespace

TEST(GeneralPage, Pictures)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> login(Status::requiresApproval);
    // An importable configuration, so the banner shows too.
    writeBytes(QDir::homePath() + "/.config/paneru/paneru.toml", "[options]\n");
    struct Size
    {
        const char* name;
        int width;
    };
    // Two widths, each in both appearances. The height of 1300 is meant to fit the whole page,
    // which the scroll-bar check below relies on.
    for (const Size size : {Size{"wide", 695}, Size{"narrow", 475}}) {
        for (const bool dark : {false, true}) {
            kit::Appearance appearance(dark);
            ShownPage shown(size.width, 1300);
            GeneralSettingsView& page = shown.page;
            // Waits up to 2000 ms for the column to reach the height its content needs at its
            // width before measuring.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return page.column()->height() >= page.column()->heightForWidth(page.column()->width()); },
                2000));
            expectEverythingFits(page);
            // Everything fits at this height: the scroll area needs no scrolling.
            EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 0);
            kit::saveArtifact(onWindowBackground(kit::render(page)),
                              QStringLiteral("settings-general-%1-%2.png").arg(size.name, dark ? "dark" : "light"));
        }
    }
}
