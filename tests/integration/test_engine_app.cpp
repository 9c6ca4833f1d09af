// The real lattimo and the stand-in engine as processes: the engine's start at launch, its
// restarts, and every way the app ends taking the engine with it.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace LatEngineTest;

namespace {

using App = LatAppProcess;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QList<JournalEntry> launches() { return invocations({"launch"}); }

// A new home in which onboarding is done and the engine has a configuration of its own.
void onboardedHome()
{
    LatTestEnv::isolateHome();
    markOnboardingCompleted();
    writeEngineConfig(4);
}

} // namespace

TEST(EngineApp, AnEngineThatKeepsFailingIsLaunchedFourTimesThenLeftCrashed)
{
    onboardedHome();
    App app(
        {"LAT_ENGINE_TEST_EXIT_AFTER=0", "LAT_ENGINE_TEST_EXIT_STATUS=2", "LAT_ENGINE_TEST_ERROR_LINES=Error: boom"});
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(app.waitForStderr("crashed: Engine exited with status 2: Error: boom", 30000))
        << app.stderrText().toStdString();

    QTest::qWait(1500); // no fifth launch follows
    const auto runs = launches();
    ASSERT_EQ(runs.size(), 4);
    // The delays as the policy chose them...
    const QString restarting = "Engine exited with status 2: Error: boom; restarting in ";
    const QString text = app.stderrText();
    EXPECT_EQ(text.count(restarting), 3);
    const qsizetype one = text.indexOf(restarting + "1 s"), two = text.indexOf(restarting + "2 s"),
                    five = text.indexOf(restarting + "5 s");
    EXPECT_TRUE(one >= 0 && one < two && two < five) << text.toStdString();
    // ...and as they were kept: from one launch to the next, the run between them (which
    // ends as soon as it is up, late on a busy machine) and the delay. A coarse timer may
    // fire 5 % early, and a fork time is known to a clock tick (10 ms).
    const double gaps[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(runs[i + 1].started - runs[i].started, gaps[i] * 950 - 60) << "gap " << i + 1;
        EXPECT_LE(runs[i + 1].started - runs[i].started, gaps[i] * 1000 + 1500) << "gap " << i + 1;
    }

    LatProcess::sendSignal(app.process, SIGTERM);
    ASSERT_TRUE(app.process.waitForFinished(10000));
    EXPECT_EQ(app.process.exitCode(), 0);
}

TEST(EngineApp, AKilledEngineIsReportedWithItsSignalAndRestartedAfterOneSecond)
{
    onboardedHome();
    // An error line from an earlier run must not be blamed on this one.
    LatPaths::ensureDirs();
    QFile log(EngineController::logFile());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("Error: from an earlier run\n");
    log.close();

    App app;
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(QTest::qWaitFor([] { return !invocations({"subscribe", "--json"}).isEmpty(); }, 15000));
    const qint64 pid = launches()[0].pid;

    const qint64 killedAt = nowMs();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(app.waitForStderr("Engine exited with signal 9", 10000)) << app.stderrText().toStdString();
    EXPECT_TRUE(app.stderrText().contains(
        "Engine exited with signal 9: lat-engine: running, workspace 1 of 4; restarting in 1 s"))
        << app.stderrText().toStdString();
    EXPECT_FALSE(app.stderrText().contains("earlier run"));

    ASSERT_TRUE(QTest::qWaitFor([] { return launches().size() == 2; }, 10000));
    EXPECT_GE(launches()[1].started - killedAt, 950 - 60);
    EXPECT_LE(launches()[1].started - killedAt, 1000 + 1000);

    // The log keeps every run, the earlier one included.
    auto logText = [&] {
        QFile file(EngineController::logFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return logText().count("lat-engine: running") == 2; }, 10000))
        << logText().toStdString();
    EXPECT_TRUE(logText().startsWith("Error: from an earlier run\n"));
}

TEST(EngineApp, SigtermStopsTheEngineFirstAndExitsWithStatusZero)
{
    struct Case
    {
        const char* what;
        QStringList env;
        qint64 atLeastMs, atMostMs;
    };
    const Case cases[] = {
        {"an engine that obeys the quit command", {}, 0, 4000},
        // 2 s after the quit command SIGTERM, 2 s later SIGKILL: about 5 s at most in all.
        {"an engine that ignores the quit command and SIGTERM",
         {"LAT_ENGINE_TEST_IGNORE_QUIT=1", "LAT_ENGINE_TEST_IGNORE_TERM=1"},
         3500,
         9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        onboardedHome();
        App app(c.env);
        ASSERT_TRUE(app.started);
        ASSERT_TRUE(QTest::qWaitFor([] { return !invocations({"subscribe", "--json"}).isEmpty(); }, 15000));
        const qint64 pid = launches()[0].pid;

        QElapsedTimer timer;
        timer.start();
        LatProcess::sendSignal(app.process, SIGTERM);
        ASSERT_TRUE(app.process.waitForFinished(15000));
        EXPECT_GE(timer.elapsed(), c.atLeastMs);
        EXPECT_LE(timer.elapsed(), c.atMostMs);
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 0);

        EXPECT_EQ(invocations({"send-cmd", "quit"}).size(), 1);
        EXPECT_FALSE(processAlive(pid));
        EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 3000)) << "no engine process, subscriber or command is left";
    }
}

TEST(EngineApp, TheEngineStartsAtLaunchOnlyOnceOnboardingIsComplete)
{
    LatTestEnv::isolateHome();
    {
        App app;
        ASSERT_TRUE(app.started);
        QTest::qWait(2000);
        EXPECT_TRUE(launches().isEmpty());
    }
    markOnboardingCompleted();
    App app;
    ASSERT_TRUE(app.started);
    EXPECT_TRUE(QTest::qWaitFor([] { return launches().size() == 1; }, 15000));
}

TEST(EngineApp, WithoutAnEngineExecutableTheStateIsCrashedAtOnceAndNeverRetried)
{
    onboardedHome();
    // A copy of the app in a folder of its own has no engine beside it.
    const QString appCopy = LatTestEnv::home() + "/app/lattimo";
    QDir().mkpath(LatTestEnv::home() + "/app");
    ASSERT_TRUE(QFile::copy(LatTestEnv::appPath(), appCopy));
    {
        App app({"LAT_ENGINE_PATH"}, appCopy);
        ASSERT_TRUE(app.started);
        ASSERT_TRUE(app.waitForStderr("crashed: Engine binary not found", 15000)) << app.stderrText().toStdString();
        EXPECT_FALSE(app.stderrText().contains("restarting"));
    }

    // The engine vanishes while a restart waits: the restart finds nothing and gives up.
    QFile::remove(journalPath());
    const QString engineCopy = LatTestEnv::home() + "/app/engine-copy";
    ASSERT_TRUE(QFile::copy(LatTestEnv::enginePath(), engineCopy));
    App app({"LAT_ENGINE_PATH=" + engineCopy, "LAT_ENGINE_TEST_EXIT_AFTER=0.2"}, appCopy);
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(app.waitForStderr("restarting in 1 s", 15000)) << app.stderrText().toStdString();
    QFile::remove(engineCopy);
    ASSERT_TRUE(app.waitForStderr("crashed: Engine binary not found", 10000)) << app.stderrText().toStdString();
    QTest::qWait(2500);
    EXPECT_EQ(launches().size(), 1);
}

// A kill -9 of the app: the kernel's death signal ends the engine, and what the engine
// started in its process group (its own helpers, which no death signal reaches) goes too.
TEST(EngineApp, AKilledAppTakesTheEngineAndWhatItStartedAlong)
{
    onboardedHome();
    App app({"LAT_ENGINE_TEST_HELPER=1"});
    ASSERT_TRUE(app.started);
    // Up and followed: the subscriber is started after everything the launch set up.
    ASSERT_TRUE(QTest::qWaitFor([] { return subscribersConnected() > 0 && !notes("helper").isEmpty(); }, 15000));
    const qint64 engine = launches()[0].pid;
    const qint64 helper = qint64(notes("helper")[0].fields.value("helper").toDouble());
    ASSERT_TRUE(processAlive(helper));

    LatProcess::sendSignal(app.process, SIGKILL);
    ASSERT_TRUE(app.process.waitForFinished(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(engine); }, 10000)) << "the engine";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(helper); }, 10000)) << "the engine's helper";
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGroupMembers(engine).isEmpty(); }, 10000))
        << "nothing is left in the engine's process group";
}
