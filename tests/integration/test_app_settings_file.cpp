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
