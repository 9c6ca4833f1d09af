// Reading the engine's event stream and state query, and publishing what they change.
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineLineBuffer.h"
#include "Platform/fake/FakeRunningApplications.h"
#include "Platform/fake/LatScopedFake.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using Update = EngineController::StateUpdate;

namespace {

std::string show(const std::optional<Update>& u)
{
    if (!u)
        return "nothing";
    auto part = [](const auto& v) -> std::string {
        if (!v)
            return "-";
        if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, int>)
            return std::to_string(*v);
        else
            return v->toStdString();
    };
    return "{" + part(u->workspace) + ", " + part(u->appName) + ", " + part(u->bundleId) + "}";
}

} // namespace

TEST(EngineEvents, ParseEventReadsTheRecognisedEventsAndIgnoresTheRest)
{
    struct Case
    {
        const char* line;
        std::optional<Update> expected;
    };
    const Case cases[] = {
        {R"({"event":"window_focused","virtual_workspace_number":3,"app_name":"Safari","bundle_id":"com.apple.Safari"})",
         Update{3, "Safari", "com.apple.Safari"}},
        // An empty name counts as none; the bundle identifier is still there to look up.
        {R"({"event":"window_focused","virtual_workspace_number":1,"app_name":"","bundle_id":"org.gnome.Nautilus"})",
         Update{1, std::nullopt, "org.gnome.Nautilus"}},
        // The number inside "active" wins over the top-level one...
        {R"({"event":"virtual_workspace_changed","virtual_workspace_number":5,"active":{"virtual_workspace_number":2,"focused_app_name":"Mail"}})",
         Update{2, "Mail", std::nullopt}},
        // ...and the top-level one stands in when "active" lacks it, keeping the names.
        {R"({"event":"windows_changed","virtual_workspace_number":5,"active":{"focused_app_name":"Mail","focused_bundle_id":"com.apple.mail"}})",
         Update{5, "Mail", "com.apple.mail"}},
        {R"({"event":"virtual_workspace_changed","virtual_workspace_number":4})",
         Update{4, std::nullopt, std::nullopt}},
        {R"({"event":"virtual_workspace_changed","virtual_workspace_number":4,"active":"x"})",
         Update{4, std::nullopt, std::nullopt}},
        // Recognised, but it tells nothing.
        {R"({"event":"windows_changed"})", Update{}},
        // Values of the wrong kind are absent; booleans are numbers, fractions are cut.
        {R"({"event":"window_focused","virtual_workspace_number":"4","app_name":7})", Update{}},
        {R"({"event":"window_focused","virtual_workspace_number":true})", Update{1, std::nullopt, std::nullopt}},
        {R"({"event":"window_focused","virtual_workspace_number":2.9})", Update{2, std::nullopt, std::nullopt}},
        {R"({"event":"window_focused","virtual_workspace_number":-2.9})", Update{-2, std::nullopt, std::nullopt}},
        // A number that doesn't fit is as good as absent, not a crash.
        {R"({"event":"window_focused","virtual_workspace_number":1e300,"app_name":"A"})",
         Update{std::nullopt, "A", std::nullopt}},
        // Beyond a double's range the line is no number JSON readers accept: ignored whole.
        {R"({"event":"window_focused","virtual_workspace_number":1e400,"app_name":"A"})", std::nullopt},
        {R"({"event":"window_focused","virtual_workspace_number":2147483648})", Update{}},
        {R"({"event":"window_focused","virtual_workspace_number":2147483647})",
         Update{2147483647, std::nullopt, std::nullopt}},
        // A carriage return before the line feed is white space to JSON.
        {"{\"event\":\"window_focused\",\"virtual_workspace_number\":6}\r", Update{6, std::nullopt, std::nullopt}},
        // Not ours.
        {R"({"event":"WINDOW_FOCUSED","virtual_workspace_number":3})", std::nullopt},
        {R"({"event":"display_changed","virtual_workspace_number":3})", std::nullopt},
        {R"({"event":5,"virtual_workspace_number":3})", std::nullopt},
        {R"({"virtual_workspace_number":3})", std::nullopt},
        {R"([{"event":"window_focused"}])", std::nullopt},
        {R"({"event":"window_focused","virtual_workspace_number":3)", std::nullopt},
        {"garbage", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(EngineController::parseEvent(c.line)), show(c.expected)) << c.line;
}

TEST(EngineEvents, ParseActiveReadsTheStateObjectWhereverItIs)
{
    struct Case
    {
        const char* output;
        std::optional<Update> expected;
    };
    const Case cases[] = {
        {R"({"active":{"virtual_workspace_number":2,"focused_app_name":"Mail","focused_bundle_id":"com.apple.mail"}})",
         Update{2, "Mail", "com.apple.mail"}},
        {"{\"virtual_workspace_number\":3,\"focused_app_name\":\"Files\"}\n", Update{3, "Files", std::nullopt}},
        {R"({"active":[1],"virtual_workspace_number":3})", Update{3, std::nullopt, std::nullopt}},
        {R"({})", Update{}},
        {R"([])", std::nullopt},
        {"Error: the engine is not running", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(EngineController::parseActive(c.output)), show(c.expected)) << c.output;
}

TEST(EngineEvents, TheLineBufferSplitsAnyReadsIntoWholeLines)
{
    struct Case
    {
        const char* what;
        std::vector<QByteArray> reads;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"one line split over three reads", {"ab", "c", "d\n"}, {"abcd"}},
        {"two lines in one read", {"one\ntwo\n"}, {"one", "two"}},
        {"a line and the start of the next", {"one\ntw", "o\n"}, {"one", "two"}},
        {"the line feed alone", {"one", "\n"}, {"one"}},
        {"empty lines stay empty", {"\n\nx\n"}, {"", "", "x"}},
        {"carriage returns are the parser's business", {"a\r\n"}, {"a\r"}},
        {"no line feed yet", {"pending"}, {}},
    };
    for (const auto& c : cases) {
        LatEngineLineBuffer buffer;
        QList<QByteArray> lines;
        for (const auto& read : c.reads)
            buffer.append(read, [&](QByteArrayView line) { lines.append(line.toByteArray()); });
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(EngineEvents, AnOverlongLineIsDroppedAndTheStreamResynchronises)
{
    LatEngineLineBuffer buffer(8);
    QList<QByteArray> lines;
    auto collect = [&](QByteArrayView line) { lines.append(line.toByteArray()); };

    buffer.append("12345678\n", collect);      // exactly the limit: kept
    buffer.append("123456789\nok\n", collect); // one over, in one read
    buffer.append("12345", collect);
    buffer.append("67890", collect); // grows past the limit while pending
    EXPECT_EQ(buffer.pendingSize(), 0);
    buffer.append("still the same line", collect);
    buffer.append(" end\nafter\n", collect);
    EXPECT_EQ(lines, (QList<QByteArray>{"12345678", "ok", "after"}));
}

TEST(EngineEvents, ApplyPublishesOnlyRealChanges)
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    running->apps = {{101, "org.gnome.Nautilus", "Files"}, {102, "org.example.Nameless", ""}};

    EngineController engine;
    QSignalSpy workspaces(&engine, &EngineController::currentWorkspaceChanged);
    QSignalSpy names(&engine, &EngineController::focusedAppNameChanged);

    engine.apply({3, "Terminal", std::nullopt});
    engine.apply({3, "Terminal", std::nullopt});
    EXPECT_EQ(engine.currentWorkspace(), 3);
    EXPECT_EQ(engine.focusedAppName(), "Terminal");
    EXPECT_EQ(workspaces.count(), 1);
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(running->lookups, 0) << "a name in the event needs no lookup";

    // No workspace and no name: nothing moves.
    engine.apply({});
    // The name of a running application, found by its bundle identifier.
    engine.apply({std::nullopt, std::nullopt, "org.gnome.Nautilus"});
    EXPECT_EQ(engine.focusedAppName(), "Files");
    EXPECT_EQ(engine.currentWorkspace(), 3);
    // No running application has it, or it has no name: the name stays.
    engine.apply({4, std::nullopt, "com.example.NotRunning"});
    engine.apply({std::nullopt, std::nullopt, "org.example.Nameless"});
    EXPECT_EQ(engine.focusedAppName(), "Files");
    EXPECT_EQ(engine.currentWorkspace(), 4);
    EXPECT_EQ(workspaces.count(), 2);
    EXPECT_EQ(names.count(), 2);
}

TEST(EngineEvents, TheStreamIsAppliedLineByLineInOrder)
{
    EngineController engine;
    QList<int> seen;
    QObject::connect(&engine, &EngineController::currentWorkspaceChanged,
                     [&] { seen.append(*engine.currentWorkspace()); });

    // Two events in one read, then one split across reads, with unknown and broken lines
    // between them that change nothing and don't stop the stream.
    engine.subscriberReceived("{\"event\":\"window_focused\",\"virtual_workspace_number\":4}\n"
                              "{\"event\":\"window_focused\",\"virtual_workspace_number\":5}\n"
                              "not json\n{\"event\":\"focus_lost\"}\n{\"event\":\"window_focused\",\"virt");
    EXPECT_EQ(seen, (QList<int>{4, 5}));
    engine.subscriberReceived("ual_workspace_number\":6,\"app_name\":\"Files\"}\r");
    EXPECT_EQ(seen, (QList<int>{4, 5})) << "applied only once its line feed arrives";
    engine.subscriberReceived("\n");
    EXPECT_EQ(seen, (QList<int>{4, 5, 6}));
    EXPECT_EQ(engine.focusedAppName(), "Files");
}

TEST(EngineEvents, AFocusFloodListsTheRunningApplicationsOnceAndRemembersWhatTheListingDidNotFind)
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    running->apps = {{101, "org.example.Files", "Files"}, {102, "org.example.Editor", "Editor"}};
    EngineController engine;
    qint64 now = 5000;
    engine.setClock([&] { return now; });
    const qint64 lifetimeMs = std::chrono::milliseconds(EngineController::appNameLifetime).count();
    auto focusBurst = [&](const QStringList& ids, int count) {
        QByteArray lines;
        for (int i = 0; i < count; ++i)
            lines += R"({"event":"window_focused","virtual_workspace_number":1,"bundle_id":")"
                     + ids[i % ids.size()].toUtf8() + "\"}\n";
        engine.subscriberReceived(lines);
    };

    // Two running applications, alternating: the one listing names both.
    focusBurst({"org.example.Files", "org.example.Editor"}, 1500);
    EXPECT_EQ(running->lookups, 1);
    EXPECT_EQ(engine.focusedAppName(), "Editor");

    // Thousands of identifiers that no running application has, each new: the recent listing
    // already says they aren't running.
    for (int i = 0; i < 3000; ++i)
        focusBurst({QStringLiteral("org.example.New%1").arg(i)}, 1);
    EXPECT_EQ(running->lookups, 1);
    EXPECT_EQ(engine.focusedAppName(), "Editor");

    // Past the listing's lifetime a miss stays a miss while no application has started...
    now += lifetimeMs;
    focusBurst({"org.example.Later"}, 10);
    focusBurst({"org.example.New1"}, 10);
    EXPECT_EQ(running->lookups, 1);
    EXPECT_EQ(engine.focusedAppName(), "Editor");

    // ...and once one has, the next lookup lists again and finds it.
    running->apps.append({103, "org.example.Later", "Later"});
    focusBurst({"org.example.Later"}, 10);
    EXPECT_EQ(running->lookups, 2);
    EXPECT_EQ(engine.focusedAppName(), "Later");

    // A name that was found is trusted for the lifetime only.
    now += lifetimeMs - 1;
    focusBurst({"org.example.Files"}, 10);
    EXPECT_EQ(running->lookups, 2);
    now += 1;
    focusBurst({"org.example.Editor"}, 10);
    EXPECT_EQ(running->lookups, 3);
    EXPECT_EQ(engine.focusedAppName(), "Editor");

    // A clock that goes back trusts nothing it remembers.
    now -= 10;
    focusBurst({"org.example.Files"}, 10);
    EXPECT_EQ(running->lookups, 4);
    EXPECT_EQ(engine.focusedAppName(), "Files");
}

TEST(EngineEvents, ARunOfFocusEventsReadTogetherPublishesOnlyTheLastNameFound)
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    running->apps = {{101, "org.example.Files", "Files"}};
    EngineController engine;
    QSignalSpy names(&engine, &EngineController::focusedAppNameChanged);
    QList<int> workspaces;
    QObject::connect(&engine, &EngineController::currentWorkspaceChanged,
                     [&] { workspaces.append(*engine.currentWorkspace()); });
    auto focused = [](int workspace, const char* name, const char* bundle) {
        return QByteArray(R"({"event":"window_focused","virtual_workspace_number":)") + QByteArray::number(workspace)
               + R"(,"app_name":")" + name + R"(","bundle_id":")" + bundle + "\"}\n";
    };

    struct Case
    {
        const char* what;
        QByteArray read;
        QString name;     // the name afterwards
        int publications; // focusedAppNameChanged emitted by this read
    };
    const Case cases[] = {
        {"names given: the last one", focused(1, "Terminal", "") + focused(2, "Mail", "") + focused(3, "Music", ""),
         "Music", 1},
        {"the last is found by its identifier", focused(2, "Terminal", "") + focused(3, "", "org.example.Files"),
         "Files", 1},
        {"the last can't be found: the one before it stands",
         focused(1, "Mail", "") + focused(2, "", "org.example.NotRunning"), "Mail", 1},
        {"none can be found: the name stays", focused(3, "", "org.example.Gone") + focused(4, "", "org.example.Gone2"),
         "Mail", 0},
        {"the same name again publishes nothing", focused(4, "Terminal", "") + focused(4, "Mail", ""), "Mail", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        names.clear();
        engine.subscriberReceived(c.read);
        EXPECT_EQ(engine.focusedAppName(), c.name);
        EXPECT_EQ(names.count(), c.publications);
    }
    // Every workspace change is still applied, in order.
    EXPECT_EQ(workspaces, (QList<int>{1, 2, 3, 2, 3, 1, 2, 3, 4}));
    EXPECT_LE(running->lookups, 1) << "one listing answers the whole run";
}
