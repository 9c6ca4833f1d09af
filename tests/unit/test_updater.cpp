/*
 * Unit tests for the updater, run against fakes installed by LatScopedFake: a FakeInfoList
 * supplies the information list, with or without a feed key, and a FakeUpdateFramework records the
 * controllers made, the delegates registered and the check requests. This lets LatUpdater be
 * driven through its delegate callbacks with no network. The remaining tests cover the pure update
 * logic: LatUpdateFeed parsing and version comparison, and LatUpdatePolicy's URL rule, next-check
 * delay and stored last-check time. Each fake is installed before the LatUpdater is built, because
 * the expectations read what the framework recorded during construction.
 */
#include "Base/LatFileWriter.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Services/LatUpdaterFeed.h"
#include "Platform/fake/FakeInfoList.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatTestEnv.h"

#include <QSettings>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Builds an item with the given version, build "1", a fixed https download URL and empty notes, so
// that only the version varies between tests.
LatUpdateItem update(const QString& version) { return {version, "1", QUrl("https://lattimo.example/download"), {}}; }

// Returns an information list at version 1.0.0. The feed key is added only when the feed is
// defined, so QJsonValue::Undefined models a list with no feed, while any other value, even an
// empty string or a number, is stored as the feed.
QJsonObject infoWithFeed(const QJsonValue& feed)
{
    QJsonObject info{{"CFBundleShortVersionString", "1.0.0"}};
    if (!feed.isUndefined())
        info.insert(LatInfoListService::feedUrlKey, feed);
    return info;
}

} // namespace

// Each case builds a fresh list, framework and updater. The updater makes exactly one controller
// and registers itself as both delegates. It starts the framework only when the feed key is
// present, whatever its value, and canCheckForUpdates follows that started flag.
TEST(LatUpdater, StartsTheUpdaterExactlyWhenTheInformationListNamesAFeed)
{
    struct Case
    {
        QJsonValue feed;
        bool started;
    };
    // The empty-string case and the 42 case show that presence of the key decides, not whether its
    // value is valid.
    const Case cases[] = {
        {QJsonValue(QJsonValue::Undefined), false},
        {"https://lattimo.example/feed.json", true},
        {"", true}, // any value starts it; a useless one fails each check instead
        {42, true},
    };
    for (const auto& c : cases) {
        LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed(c.feed));
        LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
        LatUpdater updater;
        EXPECT_EQ(framework->controllersMade, 1);
        EXPECT_EQ(framework->started, c.started) << c.feed.toVariant().toString().toStdString();
        EXPECT_EQ(framework->updaterDelegate, &updater);
        EXPECT_EQ(framework->delegate, &updater);
        EXPECT_EQ(updater.controller(), framework->controller.data());
        EXPECT_EQ(updater.canCheckForUpdates(), c.started);
        EXPECT_EQ(updater.availableVersion(), std::nullopt);
    }
}

// No info-list fake is needed here. Two calls to shared() must yield the same object, and only one
// controller may be created between them.
TEST(LatUpdater, SharedIsOneUpdater)
{
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    EXPECT_EQ(&LatUpdater::shared(), &LatUpdater::shared());
    EXPECT_EQ(framework->controllersMade, 1);
}

// canCheckForUpdates reads the controller's value. Re-emitting an unchanged value must not re-fire
// the updater's signal, so the count stays at 1 after the repeat and reaches 2 only on the real
// change to false.
TEST(LatUpdater, CanCheckMirrorsTheControllerAndNotifiesOnlyRealChanges)
{
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed("https://lattimo.example/feed.json"));
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    framework->canCheckOnStart = false; // a framework that starts busy
    LatUpdater updater;
    EXPECT_FALSE(updater.canCheckForUpdates());

    QSignalSpy changed(&updater, &LatUpdater::canCheckForUpdatesChanged);
    FakeUpdaterController& controller = *framework->controller;
    controller.setCanCheck(true);
    EXPECT_TRUE(updater.canCheckForUpdates());
    emit controller.canCheckForUpdatesChanged(true); // the same value again
    EXPECT_EQ(changed.count(), 1);
    controller.setCanCheck(false);
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(changed.count(), 2);
    // The same value is also readable through the Qt property system under the name
    // canCheckForUpdates.
    EXPECT_EQ(updater.property("canCheckForUpdates"), QVariant(false));

    // The check itself is the framework's: the updater only asks for it.
    updater.checkForUpdates();
    // checkForUpdates forwards exactly one request to the controller and does nothing more itself.
    EXPECT_EQ(controller.checkRequests, 1);
}

// Traced count: 2.0 publishes (1); a repeated 2.0 adds nothing; 2.1 replaces it (2); user
// attention clears it (3); 2.2 publishes (4); session end clears it (5). A second session end has
// nothing to clear, so the count stays 5.
TEST(LatUpdater, AScheduledFindIsOfferedUntilTheUserAttendsOrTheSessionEnds)
{
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed("https://lattimo.example/feed.json"));
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    LatUpdater updater;
    LatUpdateUserDriverDelegate& delegate = *framework->delegate;
    QSignalSpy changed(&updater, &LatUpdater::availableVersionChanged);

    EXPECT_TRUE(delegate.supportsGentleScheduledUpdateReminders());

    // A state of false marks a scheduled check; the next test passes true for a check the user
    // started.
    const LatUserUpdateState scheduled{false};
    delegate.willHandleShowingUpdate(false, update("2.0"), scheduled);
    EXPECT_EQ(updater.availableVersion(), "2.0");
    delegate.willHandleShowingUpdate(false, update("2.0"), scheduled);
    EXPECT_EQ(changed.count(), 1);
    // Whether the framework shows it itself doesn't matter: it was a background find.
    delegate.willHandleShowingUpdate(true, update("2.1"), scheduled);
    EXPECT_EQ(updater.availableVersion(), "2.1");
    EXPECT_EQ(changed.count(), 2);

    delegate.didReceiveUserAttention(update("2.1"));
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_EQ(changed.count(), 3);

    delegate.willHandleShowingUpdate(false, update("2.2"), scheduled);
    EXPECT_EQ(updater.availableVersion(), "2.2");
    delegate.willFinishUpdateSession();
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    delegate.willFinishUpdateSession();
    EXPECT_EQ(changed.count(), 5);
}

// availableVersion tracks only scheduled finds. A user-initiated 2.0 leaves it empty with no
// signal, and a later user-initiated 3.0 does not overwrite a scheduled 2.0.
TEST(LatUpdater, AUserInitiatedFindChangesNothing)
{
    LatScopedFake<LatInfoListService, FakeInfoList> info(infoWithFeed("https://lattimo.example/feed.json"));
    LatScopedFake<LatUpdateFrameworkService, FakeUpdateFramework> framework;
    LatUpdater updater;
    LatUpdateUserDriverDelegate& delegate = *framework->delegate;
    QSignalSpy changed(&updater, &LatUpdater::availableVersionChanged);

    delegate.willHandleShowingUpdate(true, update("2.0"), LatUserUpdateState{true});
    EXPECT_EQ(updater.availableVersion(), std::nullopt);
    EXPECT_EQ(changed.count(), 0);

    // Nor does it replace what a scheduled check found earlier.
    delegate.willHandleShowingUpdate(false, update("2.0"), LatUserUpdateState{false});
    delegate.willHandleShowingUpdate(true, update("3.0"), LatUserUpdateState{true});
    EXPECT_EQ(updater.availableVersion(), "2.0");
}

// parse yields either an item or a Failure. Unknown keys are ignored, and build and notes are
// optional. Every refused feed reports the same generic reason.
TEST(LatUpdateFeed, ParsesAFeedAndRefusesOneThatCantBeTrusted)
{
    const LatUpdateItem full = {"1.2.0", "42", QUrl("https://lattimo.example/download"), "Fixes.\nMore fixes."};
    {
        const auto result = LatUpdateFeed::parse(
            R"({"version": "1.2.0", "build": "42", "url": "https://lattimo.example/download",
                "notes": "Fixes.\nMore fixes.", "unknown": [1, 2]})");
        ASSERT_TRUE(std::holds_alternative<LatUpdateItem>(result));
        EXPECT_EQ(std::get<LatUpdateItem>(result), full);
    }
    {
        // Missing build and notes become empty strings. Plain http to a loopback address passes,
        // matching isAllowedUrl below.
        const auto result = LatUpdateFeed::parse(R"({"version": "3", "url": "http://127.0.0.1:8080/page"})");
        ASSERT_TRUE(std::holds_alternative<LatUpdateItem>(result));
        EXPECT_EQ(std::get<LatUpdateItem>(result), (LatUpdateItem{"3", "", QUrl("http://127.0.0.1:8080/page"), ""}));
    }

    // In order, these fail on: empty input, non-JSON, a non-object, missing, non-string, empty or
    // non-numeric versions, a missing or non-string url, disallowed schemes, plain http to a
    // public host, https with no host, and non-string notes or build.
    const char* refused[] = {
        "",
        "not json",
        R"(["1.2.0"])",
        R"({"url": "https://lattimo.example/download"})",
        R"({"version": 2, "url": "https://lattimo.example/download"})",
        R"({"version": "", "url": "https://lattimo.example/download"})",
        R"({"version": "2.0-beta", "url": "https://lattimo.example/download"})",
        R"({"version": "v2", "url": "https://lattimo.example/download"})",
        R"({"version": "2.0"})",
        R"({"version": "2.0", "url": 5})",
        R"({"version": "2.0", "url": "file:///etc/passwd"})",
        R"({"version": "2.0", "url": "javascript:void"})",
        R"({"version": "2.0", "url": "http://lattimo.example/download"})",
        R"({"version": "2.0", "url": "https://"})",
        R"({"version": "2.0", "url": "https://lattimo.example/download", "notes": ["a"]})",
        R"({"version": "2.0", "url": "https://lattimo.example/download", "build": 42})",
    };
    for (const char* feed : refused) {
        const auto result = LatUpdateFeed::parse(feed);
        ASSERT_TRUE(std::holds_alternative<LatUpdateFeed::Failure>(result)) << feed;
        EXPECT_EQ(std::get<LatUpdateFeed::Failure>(result).reason, "The update information couldn't be read.") << feed;
    }
}

// The cap is inclusive and the notes are never truncated. The filler is sized so the whole text is
// exactly maxFeedSize bytes and parses; one more byte fails with the size reason rather than the
// read reason.
TEST(LatUpdateFeed, AFeedLargerThanTheCapIsRefusedWhole)
{
    const QByteArray head = R"({"version": "2.0", "url": "https://lattimo.example/download", "notes": ")";
    const QByteArray tail = R"("})";
    // Worked example: with a cap of 1000 and head plus tail totalling 80 bytes, 920 'x' bytes give
    // exactly 1000.
    const QByteArray atCap = head + QByteArray(LatUpdatePolicy::maxFeedSize - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(atCap.size(), LatUpdatePolicy::maxFeedSize);
    EXPECT_TRUE(std::holds_alternative<LatUpdateItem>(LatUpdateFeed::parse(atCap)));

    const QByteArray overCap
        = head + QByteArray(LatUpdatePolicy::maxFeedSize - head.size() - tail.size() + 1, 'x') + tail;
    const auto result = LatUpdateFeed::parse(overCap);
    ASSERT_TRUE(std::holds_alternative<LatUpdateFeed::Failure>(result));
    EXPECT_EQ(std::get<LatUpdateFeed::Failure>(result).reason, "The update information is too large.");
}

TEST(LatUpdateFeed, ComparesVersionsNumericallyComponentByComponent)
{
    struct Case
    {
        const char* a;
        const char* b;
        std::optional<int> order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1},
        {"2", "10", -1},
        {"1.2", "1.2.0", 0},
        {"1.2.0.0", "1.2", 0},
        {"1.0.1", "1.0", 1},
        {"01.2", "1.2", 0},
        {"2147483647.1", "2147483646.9", 1},
        {"1.a", "1", std::nullopt},
        {"", "1", std::nullopt},
        {"1..2", "1.2", std::nullopt},
        {"1.", "1", std::nullopt},
        {"+1", "1", std::nullopt},
        {" 1", "1", std::nullopt},
        {"1", "-1", std::nullopt},
        {"2147483648", "1", std::nullopt}, // past what a component holds
        {"1.2-beta", "1.2", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatUpdateFeed::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Every case is also checked with the operands swapped. The order must negate and nullopt
        // must stay nullopt, so a bad string is rejected on either side.
        const std::optional<int> reversed = c.order ? std::optional<int>(-*c.order) : std::nullopt;
        EXPECT_EQ(LatUpdateFeed::compareVersions(c.b, c.a), reversed) << c.b << " vs " << c.a;
    }
}

TEST(LatUpdatePolicy, OnlyHttpsOrLoopbackHttpAddressesAreAllowed)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://lattimo.example/feed.json", true},
        {"HTTPS://LATTIMO.EXAMPLE/feed.json", true},
        {"http://127.0.0.1:8080/feed.json", true},
        {"http://127.0.0.2/feed.json", true},
        {"http://[::1]:8080/feed.json", true},
        {"http://[::ffff:127.0.0.1]/feed.json", true},
        {"http://[::2]/feed.json", false},
        {"http://localhost/feed.json", false},
        {"http://lattimo.example/feed.json", false},
        {"http://127.0.0.1.lattimo.example/feed.json", false},
        {"ftp://127.0.0.1/feed.json", false},
        {"file:///tmp/feed.json", false},
        {"https:///feed.json", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatUpdatePolicy::isAllowedUrl(QUrl(c.url)), c.allowed) << c.url;
}

// The delay works out to day minus time since last, held between first and day. One hour ago gives
// 23h. 24h−10s ago leaves 10s, which is raised to 60s. Three days ago goes negative and also
// becomes 60s. A last time 5h in the future is capped at one day. No last time, or an unreadable
// one, gives first.
TEST(LatUpdatePolicy, TheNextScheduledCheckIsADayAfterTheLastWithinBounds)
{
    // A fixed now keeps every case independent of the real clock.
    const QDateTime now = QDateTime::fromString("2024-05-01T12:00:00Z", Qt::ISODate);
    const auto first = 60s;
    const auto day = std::chrono::milliseconds(24h);
    struct Case
    {
        std::optional<QDateTime> last;
        std::chrono::milliseconds delay;
    };
    const Case cases[] = {
        {std::nullopt, first},
        {QDateTime(), first},             // unreadable
        {now.addSecs(-3600), day - 1h},   // checked an hour ago
        {now.addSecs(-3 * 86400), first}, // overdue: soon, but not during start-up
        {now.addMSecs(-std::chrono::milliseconds(24h - 10s).count()), first},
        {now, day},                   // just checked
        {now.addSecs(5 * 3600), day}, // clock set back: still within a day
    };
    for (const auto& c : cases)
        EXPECT_EQ(LatUpdatePolicy::nextCheckDelay(c.last, now, first, day).count(), c.delay.count())
            << (c.last ? c.last->toString(Qt::ISODate).toStdString() : "none");
}

// isolateHome starts from an empty store, so there is no time at first. A millisecond-precise time
// round-trips unchanged, and a stored value that isn't a date reads back as nullopt.
TEST(LatUpdatePolicy, TheLastCheckTimeSurvivesInTheUserDefaults)
{
    LatTestEnv::isolateHome();
    EXPECT_EQ(LatUpdatePolicy::lastCheckTime(), std::nullopt);

    const QDateTime when = QDateTime::fromString("2024-05-01T12:34:56.789Z", Qt::ISODateWithMs);
    LatUpdatePolicy::setLastCheckTime(when);
    ASSERT_TRUE(LatUpdatePolicy::lastCheckTime().has_value());
    EXPECT_EQ(*LatUpdatePolicy::lastCheckTime(), when);

    // Flushing first keeps the pending background write of the time from landing after, and
    // replacing, the "yesterday" string set next.
    LatFileWriter::shared().flush(); // the time is written in the background
    // This is the same settings store that lastCheckTime reads, as the final expectation depends
    // on.
    QSettings(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"))
        .setValue(LatUpdatePolicy::lastCheckKey, "yesterday");
    EXPECT_EQ(LatUpdatePolicy::lastCheckTime(), std::nullopt);
}
