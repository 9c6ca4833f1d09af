#include "Core/Services/LaunchAtLogin.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakePlatform.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Collects what is written to the log while it lives.
class LogCapture
{
public:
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
    const Case cases[] = {
        {Status::enabled, true, 0, 0},           {Status::notRegistered, true, 1, 0},
        {Status::requiresApproval, true, 1, 0},  {Status::notFound, true, 1, 0},
        {Status::enabled, false, 0, 1},          {Status::notRegistered, false, 0, 0},
        {Status::requiresApproval, false, 0, 0}, {Status::notFound, false, 0, 0},
    };
    for (const Case& c : cases) {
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
    LogCapture::lines.clear();
    LaunchAtLogin::apply(true);
    EXPECT_EQ(LogCapture::lines,
              QStringList{"Lattimo: launch at login change failed: The autostart folder is a file."});
    EXPECT_EQ(item->current, LatLoginItemService::Status::notRegistered);
}
