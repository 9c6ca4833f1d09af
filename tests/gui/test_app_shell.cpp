// The application object built in-process: scenes, accessory behaviour.
#include "Core/App/LatPaths.h"
#include "Core/App/LatWindowId.h"
#include "Core/Services/LatSetupChecker.h"
#include "Kit/LatWindowRouter.h"
#include "LattimoApp.h"
#include "support/LatTestEnv.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(LattimoApp, StartUpMakesTheFoldersAndClosingEveryWindowKeepsItRunning)
{
    LatTestEnv::isolateHome();
    LattimoApp app;
    app.registerWindows();
    app.delegate().start();

    // The set-up check and the bundled fonts wait until the status item has had its moment.
    EXPECT_TRUE(LatSetupChecker::shared().items().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !LatSetupChecker::shared().items().isEmpty(); }, 10000));
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Geist")));

    EXPECT_TRUE(QFileInfo(LatPaths::appSupportDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::engineStateDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::logsDir()).isDir());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    auto& router = LatWindowRouter::shared();
    for (const QString& id : router.windowIds())
        router.open(id);
    for (const QString& id : router.windowIds())
        router.window(id)->close();

    // Still running: only our own exit code ends the loop.
    QTimer::singleShot(300, [] { QCoreApplication::exit(42); });
    EXPECT_EQ(QCoreApplication::exec(), 42);
}
