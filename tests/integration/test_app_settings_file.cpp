// The real lattimo with something under the settings file's name that is no settings file.
#include "Core/App/LatPaths.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

TEST(AppSettingsFile, AFifoUnderTheNameNeitherHangsTheStartNorBlocksTheSignal)
{
    LatTestEnv::isolateHome();
    ASSERT_TRUE(QDir().mkpath(LatPaths::appSupportDir()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(LatPaths::settingsFile()).constData(), 0600), 0);

    QProcess app;
    LatProcess::startApp(app);
    ASSERT_TRUE(app.waitForStarted(10000));
    // Reported, then the start goes on: the start-up configuration write follows the load.
    QByteArray said;
    const bool reported = QTest::qWaitFor(
        [&] {
            said += app.readAllStandardError();
            return said.contains("not a regular file") && QFileInfo::exists(LatPaths::engineConfigFile());
        },
        15000);
    EXPECT_TRUE(reported) << said.toStdString();

    LatProcess::sendSignal(app, SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

// Under a file-size limit smaller than the configuration (`ulimit -f`), the start-up write
// fails like any other: the app runs on, says why, keeps the old file and leaves no partial
// temporary (the kernel's SIGXFSZ used to end it at that write).
TEST(AppSettingsFile, AFileSizeLimitFailsTheWriteAndTheAppRunsOn)
{
    LatTestEnv::isolateHome();
    ASSERT_TRUE(QDir().mkpath(LatPaths::appSupportDir()));
    const QByteArray old = "# the previous configuration\n";
    {
        QFile file(LatPaths::engineConfigFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }

    QProcess app;
    {
        // The limit is inherited at the fork; this process writes no file meanwhile, and its
        // SIGXFSZ disposition is left as it is, so the app's own handling is what is tested.
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const rlimit limit{1024, previous.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        LatProcess::startApp(app);
        const bool started = app.waitForStarted(10000);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ASSERT_TRUE(started);
    }
    QByteArray said;
    const bool reported = QTest::qWaitFor(
        [&] {
            said += app.readAllStandardError();
            return said.contains("engine.toml can't be written") || app.state() != QProcess::Running;
        },
        15000);
    EXPECT_TRUE(reported) << said.toStdString();
    EXPECT_TRUE(said.contains("File too large")) << said.toStdString();
    ASSERT_EQ(app.state(), QProcess::Running) << "ended by signal " << app.exitCode();

    QFile file(LatPaths::engineConfigFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(
        QDir(LatPaths::appSupportDir()).entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden),
        QStringList());

    LatProcess::sendSignal(app, SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
}
