// The engine controller in this process, driving the real stand-in engine as processes:
// finding it, its environment, starts and stops, the restart policy, the event stream and
// commands.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineOutputLog.h"
#include "Core/Engine/LatEngineProcess.h"
#include "Platform/fake/FakeRunningApplications.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatEngineJournalTest.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace LatEngineTest;
using namespace std::chrono_literals;
using Kind = EngineController::StateKind;

namespace {

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The most memory this process has held so far, in KiB.
long peakMemoryKiB()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Each test gets a fresh home with a journal and a four-workspace configuration, and leaves
// no engine process behind.
class EngineControllerTest : public EngineJournalTest
{
protected:
    void SetUp() override
    {
        LatTestEnv::isolateHome();
        EngineJournalTest::SetUp();
        writeEngineConfig(4);
        engine = std::make_unique<EngineController>();
        QObject::connect(engine.get(), &EngineController::stateChanged, [this] {
            states.append(engine->state());
            stateTimes.append(nowMs());
        });
    }

    void stopEngine() override
    {
        engine->stopForTermination();
        engine.reset();
    }

    // Running, the first state query answered and the subscriber taken on by the engine: every
    // change from now on is reported. (The query may well answer before the subscriber is
    // listening.)
    void startAndSettle()
    {
        const int subscribers = subscribersConnected();
        engine->start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return engine->currentWorkspace().has_value() && subscribersConnected() > subscribers; }, 10000));
        ASSERT_EQ(engine->state().kind, Kind::running);
    }

    // Milliseconds from each exit the controller saw to the launch that followed it: the
    // restart policy's delays where it keeps them, free of how long the engine takes to come
    // up on a busy machine.
    QList<qint64> restartGaps() const
    {
        QList<qint64> gaps;
        for (qsizetype i = 1; i < states.size(); ++i) {
            if (states[i - 1].kind == Kind::stopped && states[i].kind == Kind::running)
                gaps.append(stateTimes[i] - stateTimes[i - 1]);
        }
        return gaps;
    }

    static QStringList launch() { return {"launch"}; }

    std::unique_ptr<EngineController> engine;
    QList<EngineController::State> states;
    QList<qint64> stateTimes;
};

// What the app logs while it lives: each message, in order.
struct LogCapture
{
    inline static QStringList messages;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
    LogCapture() { messages.clear(); }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

TEST(EngineLocate, TheEnginePathOverrideWinsOnlyWhenItNamesAnExecutableFile)
{
    const QString home = LatTestEnv::isolateHome();
    const QString beside = QCoreApplication::applicationDirPath() + "/lat-engine";
    ASSERT_TRUE(QFile::exists(beside));
    QDir().mkpath(home + "/bin/folder");
    ASSERT_TRUE(QFile::copy(beside, home + "/bin/my-engine"));
    QFile plain(home + "/bin/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case
    {
        QString value;
        QString expected;
    };
    const Case cases[] = {
        {"~/bin/my-engine", home + "/bin/my-engine"},
        {home + "/bin/my-engine", home + "/bin/my-engine"},
        {"", beside},
        {"~/bin/plain", beside},
        {"~/bin/folder", beside},
        {"~/bin/missing", beside},
    };
    for (const auto& c : cases) {
        ScopedEnv env({{"LAT_ENGINE_PATH", c.value}});
        EXPECT_EQ(EngineController::locateEngine().value_or("nothing"), c.expected) << c.value.toStdString();
    }
    qunsetenv("LAT_ENGINE_PATH");
    EXPECT_EQ(EngineController::locateEngine().value_or("nothing"), beside);
}

TEST_F(EngineControllerTest, EveryEngineProcessSeesTheEngineEnvironment)
{
    startAndSettle();
    engine->send({"window", "virtualnum", "2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->currentWorkspace() == 2; }, 10000));

    const QJsonObject expected = {{"PANERU_CONFIG", LatPaths::engineConfigFile()},
                                  {"XDG_STATE_HOME", LatPaths::engineStateDir()},
                                  {"LAT_EMBEDDED", "1"}};
    const QList<QStringList> kinds
        = {launch(), {"subscribe", "--json"}, {"query", "active", "--json"}, {"send-cmd", "window", "virtualnum", "2"}};
    // The journal itself is written because the app's own environment (which names it)
    // reaches every process too.
    for (const auto& args : kinds) {
        const auto found = invocations(args);
        ASSERT_EQ(found.size(), 1) << args.join(' ').toStdString();
        EXPECT_EQ(found[0].env, expected) << args.join(' ').toStdString();
    }
}

TEST_F(EngineControllerTest, StartTwiceLaunchesOneEngineAndRestartWaitsForTheOldOne)
{
    startAndSettle();
    engine->start();
    QTest::qWait(300);
    ASSERT_EQ(invocations(launch()).size(), 1);
    const qint64 firstPid = *engine->enginePID();
    EXPECT_EQ(invocations(launch())[0].pid, firstPid);

    // Pause, then resume before the old engine has gone: the new one starts after its exit.
    states.clear();
    engine->stop();
    EXPECT_EQ(engine->state().kind, Kind::running) << "running until the exit is seen";
    engine->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() >= 2; }, 10000));
    EXPECT_EQ(states,
              (QList<EngineController::State>{EngineController::State::stopped(), EngineController::State::running()}));
    EXPECT_FALSE(processAlive(firstPid));
    EXPECT_EQ(invocations({"send-cmd", "quit"}).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return invocations({"launch"}).size() == 2; }, 5000));

    // The second engine came up (it refuses to run beside a live first one): it takes on the
    // new subscriber.
    ASSERT_TRUE(QTest::qWaitFor([] { return subscribersConnected() == 2; }, 10000));
    EXPECT_EQ(engine->state().kind, Kind::running);
    EXPECT_TRUE(processAlive(invocations(launch())[1].pid));

    // A plain pause ends in stopped, and the published values keep their last numbers.
    engine->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state().kind == Kind::stopped; }, 10000));
    EXPECT_FALSE(engine->enginePID().has_value());
    EXPECT_EQ(engine->currentWorkspace(), 1);
    QTest::qWait(1500);
    EXPECT_EQ(invocations(launch()).size(), 2) << "a planned exit is not restarted";
}

TEST_F(EngineControllerTest, AStopEscalatesToSigtermAndSigkillOnAnEngineThatIgnoresIt)
{
    struct Case
    {
        const char* what;
        bool ignores;
        double slowCommand;
        // Seconds from the quit command's start to SIGTERM, and from SIGTERM to the end.
        double toTerm;
        double toEnd;
    };
    const Case cases[] = {
        {"an engine that obeys is stopped as soon as it exits", false, 0, 0, 0},
        {"the quit command ends at once, SIGTERM 2 s later, SIGKILL 2 s after that", true, 0, 2, 2},
        {"a hanging quit command is cut after 2 s, then as above", true, 8, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env({{"LAT_ENGINE_TEST_IGNORE_QUIT", c.ignores ? "1" : "0"},
                       {"LAT_ENGINE_TEST_IGNORE_TERM", c.ignores ? "1" : "0"},
                       {"LAT_ENGINE_TEST_SLOW_COMMAND", QString::number(c.slowCommand)}});
        QFile::remove(journalPath());
        startAndSettle();
        const qint64 pid = *engine->enginePID();

        engine->stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state().kind == Kind::stopped; }, 15000));
        const qint64 stoppedAt = nowMs();
        EXPECT_FALSE(processAlive(pid));
        const auto quit = invocations({"send-cmd", "quit"});
        ASSERT_EQ(quit.size(), 1);
        // The command may still be on its way out when the engine it told has gone: it ends by
        // itself within its time limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(quit[0].pid); }, 5000))
            << "the quit command is not left running";
        const auto term = notes("sigterm-ignored");
        if (!c.ignores) {
            EXPECT_TRUE(term.isEmpty());
            EXPECT_LT(stoppedAt - quit[0].started, 2000) << "no 2 s wait for SIGTERM";
            continue;
        }
        // Never early; late by as much as a busy machine may make it.
        ASSERT_EQ(term.size(), 1);
        const double toTerm = (term[0].t - quit[0].started) / 1000.0;
        const double toEnd = (stoppedAt - term[0].t) / 1000.0;
        EXPECT_GE(toTerm, c.toTerm - 0.2);
        EXPECT_LE(toTerm, c.toTerm + 1.5);
        EXPECT_GE(toEnd, c.toEnd - 0.5);
        EXPECT_LE(toEnd, c.toEnd + 1.5);
    }
}

TEST_F(EngineControllerTest, TheStopAtQuitBlocksAtMostAboutFiveSecondsAndLeavesTheStateAlone)
{
    struct Case
    {
        const char* what;
        bool ignores;
        qint64 atLeastMs, atMostMs;
    };
    const Case cases[] = {
        {"an engine that obeys the quit command", false, 0, 3000},
        // 1 s for the quit command (it answers at once here), 2 s, SIGTERM, 2 s, SIGKILL.
        {"an engine that ignores the quit command and SIGTERM", true, 3500, 7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env({{"LAT_ENGINE_TEST_IGNORE_QUIT", c.ignores ? "1" : "0"},
                       {"LAT_ENGINE_TEST_IGNORE_TERM", c.ignores ? "1" : "0"}});
        engine = std::make_unique<EngineController>();
        startAndSettle();
        const qint64 pid = *engine->enginePID();

        QElapsedTimer timer;
        timer.start();
        engine->stopForTermination();
        const qint64 took = timer.elapsed();
        EXPECT_GE(took, c.atLeastMs);
        EXPECT_LE(took, c.atMostMs);
        EXPECT_FALSE(processAlive(pid));
        EXPECT_EQ(engine->state().kind, Kind::running) << "the app is ending; nothing is published";

        // A second call (the will-terminate after a quit) finds nothing to do.
        timer.restart();
        engine->stopForTermination();
        EXPECT_LT(timer.elapsed(), 500);
    }
}

TEST_F(EngineControllerTest, FailuresBackOffAndALongRunCountsAsAFreshStart)
{
    // Every run ends by itself after 0.3 s. The controller's clock is made to jump a minute
    // during the fourth run, which therefore counts as a long one.
    ScopedEnv env({{"LAT_ENGINE_TEST_EXIT_AFTER", "0.3"}, {"LAT_ENGINE_TEST_EXIT_STATUS", "3"}});
    qint64 skipped = 0;
    engine->setClock([&] { return QDateTime::currentMSecsSinceEpoch() + skipped; });
    int runs = 0;
    QObject::connect(engine.get(), &EngineController::stateChanged, [&] {
        if (engine->state().kind == Kind::running && ++runs == 4)
            skipped += 61000;
    });

    engine->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restartGaps().size() >= 4; }, 30000));
    const auto gaps = restartGaps();
    const double expectedGaps[] = {1, 2, 5, 1};
    for (int i = 0; i < 4; ++i) {
        // A timer may fire up to 5 % early; late by as much as a busy machine makes it.
        EXPECT_GE(gaps[i], expectedGaps[i] * 950 - 50) << "gap " << i + 1;
        EXPECT_LE(gaps[i], expectedGaps[i] * 1000 + 800) << "gap " << i + 1;
    }
    for (const auto& state : states)
        EXPECT_NE(state.kind, Kind::crashed);
}

TEST_F(EngineControllerTest, AStartWhileARestartWaitsLaunchesAtOnceAndResetsTheCount)
{
    ScopedEnv env({{"LAT_ENGINE_TEST_EXIT_AFTER", "0.3"}, {"LAT_ENGINE_TEST_EXIT_STATUS", "3"}});
    engine->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state().kind == Kind::stopped; }, 10000));
    engine->start(); // the 1 s restart is waiting
    EXPECT_EQ(engine->state().kind, Kind::running) << "launched at once";
    // The count was reset, so the next failure waits 1 s again, not 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restartGaps().size() >= 2; }, 10000));
    const qint64 gap = restartGaps()[1];
    EXPECT_GE(gap, 950 - 50);
    EXPECT_LE(gap, 1000 + 800);
}

// The stand-in refuses a configuration it can't read safely with an error line and status 1
// (not a crash by stack overflow): that line is what the app gives as the exit's reason.
TEST_F(EngineControllerTest, AConfigurationNestedTooDeepIsTheExitsReason)
{
    QSaveFile config(LatPaths::engineConfigFile());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[options]\n" + QList<QByteArray>(40000, "a").join('.') + " = 1\n");
    ASSERT_TRUE(config.commit());

    const LogCapture capture;
    const QStringList& messages = LogCapture::messages;
    const QString reason = "Engine exited with status 1: Error: cannot parse configuration "
                           + LatPaths::engineConfigFile() + ": nested deeper than 64 levels (line 2, column ";
    engine->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(messages.cbegin(), messages.cend(),
                               [&](const QString& m) { return m.startsWith(reason); });
        },
        15000))
        << messages.join('\n').toStdString();
}

// A chatty engine (one wrote 7 GB in 15 s): its output log and the previous one stay within
// the limit, and the line that explains its exit, said after megabytes of output and two
// moves of the log, is still the exit's reason.
TEST_F(EngineControllerTest, AFloodingEnginesLogStaysWithinItsLimitAndItsExitIsStillExplained)
{
    const qint64 limit = LatEngineOutputLog::defaultLimit;
    ScopedEnv env({{"LAT_ENGINE_TEST_FLOOD", QString::number(limit * 5 / 2)},
                   {"LAT_ENGINE_TEST_ERROR_LINES", "Error: said after the flood"},
                   {"LAT_ENGINE_TEST_FAIL_LAUNCHES", "1"}});
    const LogCapture capture;
    const QStringList& messages = LogCapture::messages;

    engine->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(messages.cbegin(), messages.cend(), [](const QString& m) {
                return m.startsWith("Engine exited with status 1: Error: said after the flood; restarting");
            });
        },
        15000))
        << messages.join('\n').toStdString();
    const QFileInfo log(EngineController::logFile());
    const QFileInfo previous(LatEngineOutputLog::previousFile(log.filePath()));
    EXPECT_LE(log.size(), limit);
    EXPECT_TRUE(previous.exists());
    EXPECT_LE(previous.size(), limit);
    EXPECT_GE(log.size() + previous.size(), limit);
}

TEST_F(EngineControllerTest, FourFailedLaunchesLeaveItCrashedAndAStopOrStartClearsThat)
{
    const QString bad = LatTestEnv::home() + "/not-a-program";
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x7f"
               "ELF but not really");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto env
        = std::make_unique<ScopedEnv>(std::initializer_list<std::pair<const char*, QString>>{{"LAT_ENGINE_PATH", bad}});

    QElapsedTimer timer;
    timer.start();
    engine->start();
    EXPECT_EQ(engine->state().kind, Kind::stopped) << "the first failure waits for a restart";
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state().kind == Kind::crashed; }, 20000));
    EXPECT_GE(timer.elapsed(), (1 + 2 + 5) * 950);
    EXPECT_LE(timer.elapsed(), (1 + 2 + 5) * 1000 + 2000);
    EXPECT_TRUE(engine->state().message.startsWith("Failed to launch engine: "))
        << engine->state().message.toStdString();
    EXPECT_GT(engine->state().message.size(), QString("Failed to launch engine: ").size());

    engine->stop();
    EXPECT_EQ(engine->state(), EngineController::State::stopped());
    env.reset();
    engine->start();
    EXPECT_EQ(engine->state(), EngineController::State::running());
}

TEST_F(EngineControllerTest, WithoutAnOutputLogTheEngineStillRuns)
{
    // A plain file where the logs folder should be: the log can't be opened.
    QDir(LatPaths::logsDir()).removeRecursively();
    QFile blocker(LatPaths::logsDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_FALSE(EngineController::openLog());

    startAndSettle();
    EXPECT_TRUE(processAlive(*engine->enginePID()));
}

TEST_F(EngineControllerTest, TheEventStreamSurvivesWhatTheEngineMaySend)
{
    LatScopedFake<LatRunningApplicationsService, FakeRunningApplications> running;
    running->apps = {{4242, "org.example.Files", "Files (by bundle)"}};
    startAndSettle();
    EXPECT_EQ(engine->currentWorkspace(), 1) << "from the state query";

    QList<int> seen;
    QObject::connect(engine.get(), &EngineController::currentWorkspaceChanged,
                     [&] { seen.append(engine->currentWorkspace().value_or(-1)); });
    auto emitRaw = [&](const QString& text) { engine->send({"test", "emit", text}); };
    auto waitFor = [&](int workspace, const QString& name) {
        return QTest::qWaitFor(
            [&] { return engine->currentWorkspace() == workspace && engine->focusedAppName() == name; }, 10000);
    };

    // The engine's own events.
    engine->send({"window", "virtualnum", "3"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->currentWorkspace() == 3; }, 10000));
    engine->send({"app", "focus", "Terminal"});
    ASSERT_TRUE(waitFor(3, "Terminal"));
    // An empty name with a bundle identifier: the running application's name.
    engine->send({"app", "focus", "", "org.example.Files"});
    ASSERT_TRUE(waitFor(3, "Files (by bundle)"));

    // A line split across two writes is applied once whole.
    emitRaw(R"({"event":"window_focused","virtual_workspace_number":)");
    QTest::qWait(400);
    EXPECT_EQ(engine->currentWorkspace(), 3);
    emitRaw(R"(2,"app_name":"Mail"}\n)");
    ASSERT_TRUE(waitFor(2, "Mail"));

    // Two events in one write, both applied in order; then a CRLF line.
    seen.clear();
    emitRaw(
        R"({"event":"window_focused","virtual_workspace_number":4}\n{"event":"window_focused","virtual_workspace_number":1}\n)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == QList<int>{4, 1}; }, 10000)) << seen.size();
    emitRaw(R"({"event":"window_focused","virtual_workspace_number":3,"app_name":"Editor"}\r\n)");
    ASSERT_TRUE(waitFor(3, "Editor"));

    // Unknown, malformed and mistyped lines change nothing and don't stop the stream.
    seen.clear();
    emitRaw(
        R"(garbage\n{"event":"WINDOW_FOCUSED","virtual_workspace_number":4}\n)"
        R"({"event":"window_focused","virtual_workspace_number":"4","app_name":""}\n{"event":"window_focused","virtual_workspace_number":2}\n)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->currentWorkspace() == 2; }, 10000));
    EXPECT_EQ(seen, QList<int>{2});
    EXPECT_EQ(engine->focusedAppName(), "Editor");
}

TEST_F(EngineControllerTest, AKilledSubscriberIsRestartedAfterOneSecondAndFollowedByAQuery)
{
    startAndSettle();
    const QStringList subscribe = {"subscribe", "--json"};
    const QStringList query = {"query", "active", "--json"};
    ASSERT_EQ(invocations(subscribe).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return invocations(query).size() == 1; }, 5000));

    const qint64 killedAt = nowMs();
    ::kill(pid_t(invocations(subscribe)[0].pid), SIGKILL);
    // Changed while no subscriber listens: only the query that follows the restart tells.
    engine->send({"window", "virtualnum", "4"});

    // Under load the command may land after the new subscriber is up, which then reports the
    // change itself: wait for the query as well as for the workspace. Each process writes its
    // own journal line once it runs, so the query's line can come before the subscriber's.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return engine->currentWorkspace() == 4 && invocations(query).size() == 2
                   && invocations(subscribe).size() == 2;
        },
        10000));
    const auto subscribers = invocations(subscribe);
    const auto queries = invocations(query);
    ASSERT_EQ(subscribers.size(), 2);
    ASSERT_EQ(queries.size(), 2);
    EXPECT_GE(subscribers[1].started - killedAt, 950 - 60); // a coarse timer and a clock tick early
    EXPECT_LE(subscribers[1].started - killedAt, 1000 + 900);
    EXPECT_GE(queries[1].started, subscribers[1].started - 20) << "the query follows the subscriber's start";
    EXPECT_EQ(engine->state().kind, Kind::running) << "the subscriber's death is not the engine's";
}

TEST_F(EngineControllerTest, ASubscriberThatCannotBeLaunchedIsTriedAgainEveryTwoSeconds)
{
    // The engine's file is swapped for one that can't be executed right after the launch.
    const QString path = LatTestEnv::home() + "/engine";
    ASSERT_TRUE(QFile::copy(LatTestEnv::enginePath(), path));
    ScopedEnv env({{"LAT_ENGINE_PATH", path}});
    auto swap = [&](const QByteArray& contents) {
        QFile::remove(path + ".new");
        QFile file(path + ".new");
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(contents);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0;
    };
    QFile original(LatTestEnv::enginePath());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray program = original.readAll();

    engine->start();
    ASSERT_EQ(engine->state().kind, Kind::running);
    ASSERT_TRUE(swap("not a program"));
    QTest::qWait(3000); // the first try at 0.5 s and a retry at 2.5 s both fail
    EXPECT_TRUE(invocations({"subscribe", "--json"}).isEmpty());
    EXPECT_EQ(engine->state().kind, Kind::running) << "the subscriber's trouble is not the engine's";

    ASSERT_TRUE(swap(program));
    const qint64 restoredAt = nowMs();
    ASSERT_TRUE(QTest::qWaitFor([] { return !invocations({"subscribe", "--json"}).isEmpty(); }, 6000));
    EXPECT_LE(invocations({"subscribe", "--json"})[0].started - restoredAt, 2000 + 900)
        << "the next try is at most 2 s away";
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->currentWorkspace() == 1; }, 5000)) << "followed by the query";
}

TEST_F(EngineControllerTest, CommandsAndQueriesHaveTimeLimits)
{
    startAndSettle();
    const QString executable = *EngineController::locateEngine();

    // In time: the whole output, read after the exit.
    const auto answer = EngineController::runAndWait(executable, {"query", "active", "--json"}, 3s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(EngineController::parseActive(*answer), (EngineController::StateUpdate{1, std::nullopt, std::nullopt}));

    {
        ScopedEnv slow({{"LAT_ENGINE_TEST_SLOW_QUERY", "6"}, {"LAT_ENGINE_TEST_SLOW_COMMAND", "8"}});
        // Too slow: nothing, and the process is terminated.
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(EngineController::runAndWait(executable, {"query", "active", "--json"}, 1s).has_value());
        EXPECT_NEAR(timer.elapsed() / 1000.0, 1.0, 0.8);
        const auto slowQuery = invocations({"query", "active", "--json"}).last();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(slowQuery.pid); }, 3000));

        // A command gets 5 seconds.
        const qint64 sentAt = nowMs();
        engine->send({"window", "center"});
        ASSERT_TRUE(QTest::qWaitFor([] { return !invocations({"send-cmd", "window", "center"}).isEmpty(); }, 5000));
        const qint64 pid = invocations({"send-cmd", "window", "center"})[0].pid;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !processAlive(pid); }, 10000));
        EXPECT_GE(nowMs() - sentAt, 5000 - 250);
        EXPECT_LE(nowMs() - sentAt, 5000 + 2000);
    }
}

TEST_F(EngineControllerTest, AnAnswerThatNeverEndsFailsAtTheOutputLimitNotAtTheTimeLimit)
{
    // The query writes without end as fast as it is read; the time limits are far beyond what
    // the test waits, so only the output limit can end these in time.
    ScopedEnv endless({{"LAT_ENGINE_TEST_ENDLESS_QUERY", "1"}});
    const QString executable = *EngineController::locateEngine();
    const QStringList query = {"query", "active", "--json"};
    const long peakBefore = peakMemoryKiB();

    std::optional<std::optional<QByteArray>> answer;
    LatEngineProcess::run(executable, query, 600s, engine.get(),
                          [&](const std::optional<QByteArray>& output) { answer = output; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 60000)) << "still reading at the test's limit";
    EXPECT_FALSE(answer->has_value());

    // The blocking form, which the stop at quit uses.
    EXPECT_FALSE(EngineController::runAndWait(executable, query, 600s).has_value());

    const long grownMiB = (peakMemoryKiB() - peakBefore) / 1024;
    EXPECT_LT(grownMiB, 64) << "the limit is 1 MiB";
    // Both are let go and end.
    const auto queries = invocations(query);
    ASSERT_EQ(queries.size(), 2);
    for (const auto& q : queries)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(q.pid); }, 10000));
}

// A file where the engine keeps its state: the state says so at once, without launching an
// engine that could only fail with a socket error (and four times, through the restarts).
TEST_F(EngineControllerTest, AStateFolderThatIsAFileIsSaidAsSuch)
{
    const QString state = LatPaths::engineStateDir();
    QDir(state).removeRecursively();
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    engine->start();
    ASSERT_EQ(engine->state().kind, Kind::crashed);
    EXPECT_EQ(engine->state().message, state + " is a file, not a folder");
    EXPECT_EQ(engine->enginePID(), std::nullopt);
    EXPECT_TRUE(QFileInfo(state).isFile()) << "left as it is";
}

namespace {

// The helpers the engines of this test started (their process ids).
QList<qint64> engineHelpers()
{
    QList<qint64> pids;
    for (const JournalEntry& e : notes(QStringLiteral("helper")))
        pids.append(qint64(e.fields.value("helper").toDouble()));
    return pids;
}

} // namespace

// What the engine starts in its process group goes with it: at a stop, at the quit and when
// the engine ends by itself (a helper left by a dead engine would run on unowned).
TEST_F(EngineControllerTest, TheEnginesHelpersEndWithIt)
{
    ScopedEnv helper({{"LAT_ENGINE_TEST_HELPER", "1"}});
    const auto startWithHelper = [&]() -> qint64 {
        const qsizetype before = engineHelpers().size();
        engine->start();
        if (!QTest::qWaitFor([&] { return engineHelpers().size() > before; }, 10000))
            return 0;
        return engineHelpers().constLast();
    };

    const qint64 first = startWithHelper();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(processAlive(first));
    engine->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state().kind == Kind::stopped; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(first); }, 5000)) << "a stop";

    const qint64 second = startWithHelper();
    ASSERT_GT(second, 0);
    const qint64 secondEngine = invocations(launch()).constLast().pid;
    engine->stopForTermination();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(second); }, 5000)) << "the quit";
    // Nothing of the app's own stays in the group either.
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGroupMembers(secondEngine).isEmpty(); }, 5000));
}

// At the quit nothing runs the event loop any more: every engine process the app started
// (a command still waiting, a quit command that wasn't answered in time) is ended and reaped
// before the stop returns, so none is left running, or as a zombie, or unfreed.
TEST_F(EngineControllerTest, AtTheQuitEveryHelperIsEndedAndReaped)
{
    startAndSettle();
    ScopedEnv slow({{"LAT_ENGINE_TEST_SLOW_COMMAND", "60"}});
    engine->send({"window", "center"});
    ASSERT_TRUE(QTest::qWaitFor([] { return !invocations({"send-cmd", "window", "center"}).isEmpty(); }, 10000));

    engine->stopForTermination();
    // The quit command waits too, past its limit at the quit; it is in the journal unless it
    // was ended before it got that far.
    const auto commands = invocations({"send-cmd", "window", "center"}) + invocations({"send-cmd", "quit"});
    for (const auto& c : commands)
        EXPECT_FALSE(processExists(c.pid)) << c.args.join(' ').toStdString();
}
