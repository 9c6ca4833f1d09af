// Which display the real lattimo takes when WAYLAND_DISPLAY names no usable Wayland server
// (no compositor there, or Qt without its Wayland plugin): the X display if there is one,
// else a clear message and status 1, never Qt's abort.
#include "Core/App/LatInstanceLock.h"
#include "Core/App/LatPaths.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"
#include "support/LatTestServers.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Surroundings where Wayland is asked for but no compositor listens: the runtime folder
// is the test's own, without the socket.
QStringList waylandWithoutCompositor(const QString& platform)
{
    return {platform.isEmpty() ? QStringLiteral("QT_QPA_PLATFORM") : "QT_QPA_PLATFORM=" + platform,
            QStringLiteral("WAYLAND_DISPLAY=wayland-x"), "XDG_RUNTIME_DIR=" + qEnvironmentVariable("XDG_RUNTIME_DIR"),
            QStringLiteral("XDG_SESSION_TYPE=wayland")};
}

// Qt's own choice, and Wayland asked for by name.
const QString kPlatforms[] = {QString(), QStringLiteral("wayland")};

} // namespace

TEST(AppDisplay, AnUnusableWaylandWithoutAnXDisplayGivesAClearMessageAndStatusOne)
{
    LatTestEnv::isolateHome();
    for (const QString& platform : kPlatforms) {
        SCOPED_TRACE("QT_QPA_PLATFORM=" + platform.toStdString());
        QProcess app;
        LatProcess::startApp(app, waylandWithoutCompositor(platform) << QStringLiteral("DISPLAY"));
        ASSERT_TRUE(app.waitForFinished(15000));
        const QString stderrText = QString::fromUtf8(app.readAllStandardError());
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << stderrText.toStdString();
        EXPECT_EQ(app.exitCode(), 1) << stderrText.toStdString();
        EXPECT_TRUE(stderrText.contains(QStringLiteral("no display"))) << stderrText.toStdString();
        EXPECT_TRUE(stderrText.contains(QStringLiteral("DISPLAY is not set"))) << stderrText.toStdString();
    }
}

TEST(AppDisplay, AnUnusableWaylandFallsBackToTheXDisplay)
{
    LatXvfb x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    for (const QString& platform : kPlatforms) {
        SCOPED_TRACE("QT_QPA_PLATFORM=" + platform.toStdString());
        LatTestEnv::isolateHome();
        QProcess app;
        LatProcess::startApp(app, waylandWithoutCompositor(platform) << "DISPLAY=" + x.display());
        ASSERT_TRUE(app.waitForStarted(10000));
        // Up once it holds the lock and has made its folders (its signal handler is in place).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (QFileInfo::exists(LatInstanceLock::lockFilePath()) && QFileInfo(LatPaths::logsDir()).isDir())
                       || app.state() != QProcess::Running;
            },
            20000));
        ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();

        LatProcess::sendSignal(app, SIGTERM);
        ASSERT_TRUE(app.waitForFinished(15000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << app.readAllStandardError().toStdString();
        EXPECT_EQ(app.exitCode(), 0);
    }
}
