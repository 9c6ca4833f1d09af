/*
 * Tests LaunchAtLogin against a FakeLoginItem installed by LatScopedFake, which counts register
 * and unregister calls and can be set to fail, and against real LinuxLoginItem objects in an
 * isolated home. apply changes the item only when its status disagrees with the wish.
 * followProgram re-registers an enabled item that starts another executable, except when run from
 * a build tree. A failure in either ends up as one log line, collected by LogCapture.
 */
#include "Core/Services/LaunchAtLogin.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/LatScopedFake.h"
#include "Platform/linux/LinuxLoginItem.h"
#include "support/LatTestEnv.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Collects what is written to the log while it lives.
class LogCapture
{
public:
    // The previous handler is kept so the destructor can restore it; lines is static because the
    // handler is a plain function with no object to reach.
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static inline QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines.append(message); }
    QtMessageHandler m_previous;
};

} // namespace

TEST(LaunchAtLogin, ChangesTheItemOnlyWhereItDiffers)
{
    using Status = LatLoginItemService::Status;
    struct Case
    {
        Status status;
        bool enabled;
        int registrations;
        int unregistrations;
    };
    // Only enabled counts as registered: wanting it on registers from each of the other three
    // statuses, and wanting it off unregisters only from enabled.
    const Case cases[] = {
        {Status::enabled, true, 0, 0},           {Status::notRegistered, true, 1, 0},
        {Status::requiresApproval, true, 1, 0},  {Status::notFound, true, 1, 0},
        {Status::enabled, false, 0, 1},          {Status::notRegistered, false, 0, 0},
        {Status::requiresApproval, false, 0, 0}, {Status::notFound, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new fake for each case keeps the counters from carrying over between rows.
        LatScopedFake<LatLoginItemService, FakeLoginItem> item(c.status);
        LaunchAtLogin::apply(c.enabled);
        EXPECT_EQ(item->registrations, c.registrations) << int(c.status) << c.enabled;
        EXPECT_EQ(item->unregistrations, c.unregistrations) << int(c.status) << c.enabled;
    }
}

TEST(LaunchAtLogin, AFailureIsLoggedAndNothingElse)
{
    LatScopedFake<LatLoginItemService, FakeLoginItem> item;
    item->failure = "The autostart folder is a file.";
    LogCapture log;
    // The static list may hold lines from earlier tests, so it is cleared once the capture is
    // installed.
    LogCapture::lines.clear();
    LaunchAtLogin::apply(true);
    EXPECT_EQ(LogCapture::lines,
              QStringList{"Lattimo: launch at login change failed: The autostart folder is a file."});
    // The failed registration leaves the fake's status where it was.
    EXPECT_EQ(item->current, LatLoginItemService::Status::notRegistered);
}

TEST(LaunchAtLogin, AtStartAnItemForAnotherCopyIsMadeAgainForThisOneOutsideABuildTree)
{
    using Status = LatLoginItemService::Status;
    struct Case
    {
        Status status;
        bool startsThis;
        bool fromBuildTree;
        int registrations;
    };
    // Only the first row registers: enabled, starting another copy and not run from the build
    // tree; no row unregisters.
    const Case cases[] = {
        {Status::enabled, false, false, 1},
        {Status::enabled, true, false, 0},
        // A developer's build doesn't take over the installed program's login.
        {Status::enabled, false, true, 0},
        // Nothing to follow when login doesn't start Lattimo.
        {Status::notRegistered, false, false, 0},
        {Status::requiresApproval, false, false, 0},
        {Status::notFound, false, false, 0},
    };
    for (const Case& c : cases) {
        LatScopedFake<LatLoginItemService, FakeLoginItem> item(c.status);
        item->startsThis = c.startsThis;
        LaunchAtLogin::followProgram(c.fromBuildTree);
        EXPECT_EQ(item->registrations, c.registrations) << int(c.status) << c.startsThis << c.fromBuildTree;
        EXPECT_EQ(item->unregistrations, 0);
    }

    // A failure says so in the log, as a change does.
    LatScopedFake<LatLoginItemService, FakeLoginItem> item(Status::enabled);
    item->startsThis = false;
    item->failure = "The autostart folder is a file.";
    LogCapture log;
    LogCapture::lines.clear();
    LaunchAtLogin::followProgram(false);
    EXPECT_EQ(LogCapture::lines,
              QStringList{"Lattimo: launch at login change failed: The autostart folder is a file."});
}

TEST(LaunchAtLogin, TheAutostartEntryStartsTheProgramThatWroteIt)
{
    LatTestEnv::isolateHome();
    // Both items share the one autostart entry of the isolated home but name different
    // executables, so startsThisProgram tells which one wrote it.
    LinuxLoginItem built(QStringLiteral("/home/me/lattimo/build/bin/lattimo"));
    LinuxLoginItem installed(QStringLiteral("/home/me/.local/lib/lattimo/lattimo"));
    EXPECT_FALSE(installed.startsThisProgram()) << "no entry yet";
    ASSERT_TRUE(built.registerItem()) << built.lastError().toStdString();
    EXPECT_TRUE(built.startsThisProgram());
    EXPECT_FALSE(installed.startsThisProgram());

    // The installed program, started, takes the entry over.
    {
        // Scoped to the block, this item is the one followProgram acts on; it is gone before the
        // checks read the entry through the other two objects.
        LatScopedFake<LatLoginItemService, LinuxLoginItem> item(QStringLiteral("/home/me/.local/lib/lattimo/lattimo"));
        LaunchAtLogin::followProgram(false);
    }
    EXPECT_TRUE(installed.startsThisProgram());
    EXPECT_FALSE(built.startsThisProgram());
    EXPECT_EQ(installed.status(), LatLoginItemService::Status::enabled);
}
