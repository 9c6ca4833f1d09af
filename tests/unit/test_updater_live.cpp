// The live update framework against a feed served on 127.0.0.1.
#include "Core/Services/LatUpdater.h"
#include "Core/Services/LatUpdaterFeed.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/LatScopedFake.h"
#include "Platform/linux/LinuxUpdateFramework.h"
#include "support/LatFeedServer.h"
#include "support/LatTestEnv.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Stands in for the framework's window and records what it was asked to show.
struct RecordingWindow final : LatUpdateUserInterface
{
    // For its lifetime the window installs itself as the interface provider. The destructor
    // removes it, so the framework is not left holding a destroyed window.
    RecordingWindow()
    {
        setProvider([this] { return this; });
    }
    ~RecordingWindow() override { setProvider({}); }

    // Keeps the cancel callback so a test can abort the check as the user would.
    void showChecking(std::function<void()> cancelCheck) override
    {
        shown << "checking";
        cancel = std::move(cancelCheck);
    }
    // Keeps the item and the answer callback. Tests call reply to close the offer, after which the
    // next check fetches afresh.
    void showUpdateFound(const LatUpdateItem& item, const QString& currentVersion,
                         std::function<void(Choice)> answer) override
    {
        shown << "update " + item.displayVersion + " over " + currentVersion;
        update = item;
        reply = std::move(answer);
    }
    void showUpToDate(const QString& currentVersion) override { shown << "up to date " + currentVersion; }
    void showCheckFailed(const QString& reason) override { shown << "failed: " + reason; }

    // Returns an empty string when nothing has been shown, since calling last() on an empty
    // QStringList is not allowed.
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }

    QStringList shown;
    std::function<void()> cancel;
    std::function<void(Choice)> reply;
    LatUpdateItem update;
};

// Unlike the unit-test helper, this always adds the feed key; the no-feed test builds its own
// list.
QJsonObject infoWithFeed(const QJsonValue& feed)
{
    return {{"CFBundleShortVersionString", "1.0.0"}, {LatInfoListService::feedUrlKey, feed}};
}

// Processes events while polling, for up to 10 s by default, and reports whether the condition
// became true.
bool waitFor(const std::function<bool()>& condition, int ms = 10000) { return QTest::qWaitFor(condition, ms); }

// The one-hour first delay keeps a scheduled check from firing during a test. The last field is
// the request time-out, as the 500 ms and 300 ms cases below show.
LinuxUpdateTiming noScheduledCheck() { return {std::chrono::hours(1), std::chrono::hours(24), 10s}; }

} // namespace

// The 100 ms first delay starts a scheduled check. It publishes 2.0 silently and records the check
// time. The user's check then shows the cached item without a second request and clears the
// published version.
TEST(LiveUpdater, AScheduledCheckPublishesANewerVersionUntilTheUserAttends)
{
    LatTestEnv::isolateHome();
    LatFeedServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse({200, LatFeedServer::feed("2.0", "Faster.")});
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(server.url().toString()));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(LinuxUpdateTiming{100ms, 24h, 10s});
    RecordingWindow window;

    LatUpdater updater;
    EXPECT_TRUE(updater.canCheckForUpdates());
    ASSERT_TRUE(waitFor([&] { return updater.availableVersion().has_value(); }));
    EXPECT_EQ(updater.availableVersion(), "2.0");
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(window.shown.isEmpty()); // the menu reminds the user, not a window
    EXPECT_TRUE(LatUpdatePolicy::lastCheckTime().has_value());

    // The user follows the menu's offer: the update found is shown without fetching again.
    updater.checkForUpdates();
    EXPECT_EQ(window.shown, QStringList{"update 2.0 over 1.0.0"});
    EXPECT_EQ(window.update.notes, "Faster.");
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    // Answering later closes the offer, so the restarted updater has nothing to republish.
    window.reply(LatUpdateUserInterface::Choice::later);

    // A restart soon after finds the last check recent and doesn't check again at start.
    LatUpdater restarted;
    // 600 ms is well past the 100 ms first delay, so ignoring the recent time would have raised
    // the request count to 2.
    QTest::qWait(600);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(restarted.availableVersion(), std::nullopt);
}

// A raw QTcpServer exposes the request bytes. It never answers; it only collects data until the
// blank line that ends the headers arrives.
TEST(LiveUpdater, TheRequestNamesTheAppAndItsVersion)
{
    LatTestEnv::isolateHome();
    QByteArray request;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // Data is appended because the headers may arrive across several readyRead signals.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&request, socket] { request += socket->readAll(); });
    });
    const QString feed = QString("http://127.0.0.1:%1/feed.json").arg(server.serverPort());
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(feed));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(noScheduledCheck());
    RecordingWindow window;
    LatUpdater updater;

    updater.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return request.contains("\r\n\r\n"); }));
    // The agent is "Lattimo/" followed by the version from the information list.
    EXPECT_TRUE(request.contains("\r\nUser-Agent: Lattimo/1.0.0\r\n")) << request.toStdString();
}

// The first check flips canCheckForUpdates false and back to true, two change signals in all. The
// repeated call adds no request, and the found update is shown but never published.
TEST(LiveUpdater, AUserInitiatedCheckShowsTheUpdateButDoesNotPublishIt)
{
    LatTestEnv::isolateHome();
    LatFeedServer server;
    server.setResponse({200, LatFeedServer::feed("2.0")});
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(server.url().toString()));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(noScheduledCheck());
    RecordingWindow window;

    LatUpdater updater;
    QSignalSpy published(&updater, &LatUpdater::availableVersionChanged);
    QSignalSpy canCheck(&updater, &LatUpdater::canCheckForUpdatesChanged);
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates()); // until the check ends
    EXPECT_EQ(window.shown, QStringList{"checking"});
    updater.checkForUpdates(); // ignored while one runs

    ASSERT_TRUE(waitFor([&] { return window.shown.size() == 2; }));
    EXPECT_EQ(window.last(), "update 2.0 over 1.0.0");
    EXPECT_EQ(window.update.downloadUrl, QUrl("https://lattimo.example/download"));
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(canCheck.count(), 2);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(server.requests(), 1);

    // Done with it: the next check fetches afresh.
    window.reply(LatUpdateUserInterface::Choice::download);
    updater.checkForUpdates();
    // A second request makes four entries: the first check's two, plus "checking" and a new
    // result.
    ASSERT_TRUE(waitFor([&] { return window.shown.size() == 4; }));
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(published.count(), 0);
}

// With no feed key, even the short 50 ms and 100 ms timings schedule nothing within 500 ms, and a
// manual check shows nothing.
TEST(LiveUpdater, WithoutAFeedNoCheckCanStartOrIsScheduled)
{
    LatTestEnv::isolateHome();
    LatScopedFake<LatInfoListService, FakeInfoList> info(QJsonObject{{"CFBundleShortVersionString", "1.0.0"}});
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(LinuxUpdateTiming{50ms, 100ms, 10s});
    RecordingWindow window;

    LatUpdater updater;
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    QTest::qWait(500);
    EXPECT_TRUE(window.shown.isEmpty());
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(LatUpdatePolicy::lastCheckTime(), std::nullopt);
}

// Each case clears the window, sets the answer, runs a user check and expects "checking" plus one
// result. Equal, lower or zero-padded equal versions count as up to date. The 500 ms time-out
// makes the silent case fail quickly.
TEST(LiveUpdater, AFailedOrEmptyCheckAnswersTheUserAndPublishesNothing)
{
    LatTestEnv::isolateHome();
    LatFeedServer server;
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(server.url().toString()));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(LinuxUpdateTiming{1h, 24h, 500ms});
    RecordingWindow window;
    LatUpdater updater;

    // The notes alone are maxFeedSize bytes, so once wrapped in JSON the body exceeds the cap.
    const QByteArray tooLarge = LatFeedServer::feed("2.0", QString(LatUpdatePolicy::maxFeedSize, 'x'));
    struct Case
    {
        LatFeedServer::Response response;
        QString shown;
    };
    const Case cases[] = {
        {{200, LatFeedServer::feed("1.0.0")}, "up to date 1.0.0"},
        {{200, LatFeedServer::feed("0.9.9")}, "up to date 1.0.0"},
        {{200, LatFeedServer::feed("1.0.0.0")}, "up to date 1.0.0"},
        {{200, "{\"version\": \"2.0\""}, "failed: The update information couldn't be read."},
        {{200, tooLarge}, "failed: The update information is too large."},
        {{404, "{}"}, "failed: The update server answered with status 404."},
        {LatFeedServer::Response::silent(), "failed: The update server didn't answer in time."},
        {{302, {}, "Location: http://192.0.2.1/feed.json\r\n"},
         "failed: The update feed redirected to an address that isn't secure (HTTPS)."},
    };
    for (const auto& c : cases) {
        window.shown.clear();
        server.setResponse(c.response);
        updater.checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return window.shown.size() == 2; })) << c.shown.toStdString();
        EXPECT_EQ(window.last(), c.shown) << window.last().toStdString();
        EXPECT_TRUE(updater.canCheckForUpdates()) << c.shown.toStdString();
        EXPECT_EQ(updater.availableVersion(), std::nullopt);
    }
    // A redirect to another loopback address is followed.
    window.shown.clear();
    LatFeedServer target;
    target.setResponse({200, LatFeedServer::feed("3.1")});
    server.setResponse({301, {}, "Location: " + target.url().toEncoded() + "\r\n"});
    updater.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return window.shown.size() == 2; }));
    EXPECT_EQ(window.last(), "update 3.1 over 1.0.0");
}

// These feeds fail isAllowedUrl or aren't addresses at all, yet they still start the framework.
// Each check fails straight away, since window.last() is read with no wait, and the server is
// never contacted; localhost is refused by name even though it would reach it.
TEST(LiveUpdater, AFeedThatIsNotHttpsIsNeverFetched)
{
    LatTestEnv::isolateHome();
    LatFeedServer server; // reachable, but only through an address that isn't allowed
    server.setResponse({200, LatFeedServer::feed("2.0")});
    const QJsonValue feeds[] = {
        QString("http://localhost:%1/feed.json").arg(server.url().port()),
        "http://lattimo.example/feed.json",
        "not an address",
        42,
    };
    for (const QJsonValue& feed : feeds) {
        LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(feed));
        LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(noScheduledCheck());
        RecordingWindow window;
        LatUpdater updater;
        ASSERT_TRUE(updater.canCheckForUpdates());
        updater.checkForUpdates();
        EXPECT_EQ(window.last(), "failed: The update feed's address isn't a secure (HTTPS) address.");
        EXPECT_TRUE(updater.canCheckForUpdates());
    }
    // The short wait lets any stray request arrive before the count is read.
    QTest::qWait(100);
    EXPECT_EQ(server.requests(), 0);
}

// With a silent server and a 300 ms time-out, cancelling restores canCheckForUpdates at once.
// Waiting well past the time-out must show no late failure and leave no check time recorded.
TEST(LiveUpdater, ACancelledCheckEndsAtOnceAndReportsNothingLater)
{
    LatTestEnv::isolateHome();
    LatFeedServer server;
    server.setResponse(LatFeedServer::Response::silent());
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(server.url().toString()));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(LinuxUpdateTiming{1h, 24h, 300ms});
    RecordingWindow window;
    LatUpdater updater;

    updater.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return server.requests() == 1; }));
    window.cancel();
    EXPECT_TRUE(updater.canCheckForUpdates());
    QTest::qWait(800); // past the time-out
    EXPECT_EQ(window.shown, QStringList{"checking"});
    EXPECT_EQ(LatUpdatePolicy::lastCheckTime(), std::nullopt); // nothing was learnt
}

// A scheduled check at 50 ms gets a 500. The attempt is still recorded as the last check time, but
// no window is shown, nothing is published, and checking stays available.
TEST(LiveUpdater, AFailedScheduledCheckStaysQuiet)
{
    LatTestEnv::isolateHome();
    LatFeedServer server;
    server.setResponse({500, "{}"});
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(server.url().toString()));
    LatScopedFake<LatUpdateFrameworkService, LinuxUpdateFramework> framework(LinuxUpdateTiming{50ms, 24h, 10s});
    RecordingWindow window;
    LatUpdater updater;

    ASSERT_TRUE(waitFor([&] { return LatUpdatePolicy::lastCheckTime().has_value(); }));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(window.shown.isEmpty());
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_TRUE(updater.canCheckForUpdates());
}
