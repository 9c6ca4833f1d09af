// The real lattimo as a process: first launch, signals, single instance, bad surroundings.
#include "Core/App/LatInstanceLock.h"
#include "Core/App/LatPaths.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"
#include "support/LatTestServers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Started and running once its lock file exists.
void startAndWaitForLock(QProcess& app)
{
    LatProcess::startApp(app);
    ASSERT_TRUE(app.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(LatInstanceLock::lockFilePath()); }, 15000))
        << app.readAllStandardError().toStdString();
}

} // namespace

class AppSignal : public ::testing::TestWithParam<int>
{};

TEST_P(AppSignal, FirstLaunchMakesTheFoldersAndTheSignalEndsItWithStatusZero)
{
    LatTestEnv::isolateHome();
    QProcess app;
    startAndWaitForLock(app);
    EXPECT_TRUE(QTest::qWaitFor([] { return QFileInfo(LatPaths::logsDir()).isDir(); }, 5000));
    EXPECT_TRUE(QFileInfo(LatPaths::engineStateDir()).isDir());

    QElapsedTimer timer;
    timer.start();
    LatProcess::sendSignal(app, GetParam());
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_LT(timer.elapsed(), 5000);
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, AppSignal, ::testing::Values(SIGTERM, SIGINT));

TEST(AppInstance, ASecondInstanceExitsAtOnceAndSaysWhy)
{
    LatTestEnv::isolateHome();
    QProcess first;
    startAndWaitForLock(first);

    // In the first's surroundings, and in an ssh session's without a runtime folder: either
    // finds the running copy by its settings and hands over to it.
    for (const QStringList& env : {QStringList(), QStringList{QStringLiteral("XDG_RUNTIME_DIR")}}) {
        SCOPED_TRACE(env.join(' ').toStdString());
        QProcess second;
        LatProcess::startApp(second, env);
        ASSERT_TRUE(second.waitForFinished(15000));
        const QString said = QString::fromUtf8(second.readAllStandardError());
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(said.contains("already running")) << said.toStdString();
        EXPECT_TRUE(said.contains("its window is shown")) << said.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    LatProcess::sendSignal(first, SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
}

TEST(AppEnvironment, BadSurroundingsGiveAClearMessageNotACrash)
{
    const QString home = LatTestEnv::isolateHome();
    QFile blocker(home + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case
    {
        QStringList env;
        QString says;
    };
    const Case cases[] = {
        // No folder of its own for the instance lock: the runtime folder, the cache folder and
        // /tmp's fallback all blocked (a file stands in the way, even for root).
        {{"XDG_RUNTIME_DIR=" + home + "/not-a-folder", "XDG_CACHE_HOME=" + home + "/not-a-folder",
          "TMPDIR=" + home + "/not-a-folder"},
         "can't start"},
        // No display at all.
        {{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, "no display"},
        // A display that isn't there.
        {{"QT_QPA_PLATFORM", "DISPLAY=" + latAbsentDisplay(), "WAYLAND_DISPLAY"}, "can't open the display"},
    };
    for (const auto& c : cases) {
        QProcess app;
        LatProcess::startApp(app, c.env);
        ASSERT_TRUE(app.waitForFinished(15000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << c.says.toStdString();
        EXPECT_EQ(app.exitCode(), 1) << c.says.toStdString();
        EXPECT_TRUE(QString::fromUtf8(app.readAllStandardError()).contains(c.says)) << c.says.toStdString();
    }
}
