// The application built in this process with the real stand-in engine, driven through its
// status item's menu.
#include "Core/App/LatOnboarding.h"
#include "Core/Engine/EngineController.h"
#include "LattimoApp.h"
#include "MenuBar/LatMenuBar.h"
#include "MenuBar/LatMenuContent.h"
#include "MenuBar/LatMenuShortcuts.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"

#include <QAction>
#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace LatEngineTest;

namespace {

QList<JournalEntry> launches() { return invocations({"launch"}); }

// The test's own home (every test runs in a fresh one), onboarded with four workspaces, the app started in it, its
// engine up.
struct RunningApp
{
    RunningApp()
    {
        writeEngineConfig(4);
        LatOnboarding::setCompleted(true);
        app.emplace();
        app->registerWindows();
        app->delegate().start();
        bar = app->delegate().findChild<LatMenuBar*>();
    }

    LatMenuContent& menu() const { return bar->content(); }
    QAction* row(const QString& title) const
    {
        for (QAction* a : bar->content().shortcuts().rowActions())
            if (a->text() == title)
                return a;
        return nullptr;
    }

    ScopedEnv env{{"LAT_ENGINE_TEST_JOURNAL", journalPath()}};
    std::optional<LattimoApp> app;
    LatMenuBar* bar = nullptr;
    EngineController& engine = EngineController::shared();
};

} // namespace

TEST(MenuApp, TheMenuCommandsTheEngineAndTheTrayFollowsIt)
{
    RunningApp a;
    ASSERT_NE(a.bar, nullptr);
    // The state query's answer, and the subscriber taken on: the engine's changes reach the app.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return a.engine.currentWorkspace() == 1 && subscribersConnected() == 1; }, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.bar->tray().toolTip() == "Lattimo, workspace 1"; }, 2000));
    const QImage firstIcon = a.bar->tray().icon().pixmap(QSize(64, 18)).toImage();

    a.menu().copyWindowRuleAction()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return invocations({"send-cmd", "window", "copyrule"}).size() == 1; }, 10000));
    QAction* moveRight = a.row("Move Right");
    ASSERT_NE(moveRight, nullptr);
    moveRight->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return invocations({"send-cmd", "window", "swap", "east"}).size() == 1; }, 10000));

    // A workspace change inside the engine reaches the tray.
    a.engine.send({"window", "virtualnum", "3"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.bar->tray().toolTip() == "Lattimo, workspace 3"; }, 10000))
        << a.bar->tray().toolTip().toStdString();
    EXPECT_NE(a.bar->tray().icon().pixmap(QSize(64, 18)).toImage(), firstIcon);

    // Pause stops the engine; the item then offers to resume, and the commands go quiet.
    const qint64 pid = *a.engine.enginePID();
    EXPECT_EQ(a.menu().tilingAction()->text(), "Pause Tiling");
    a.menu().tilingAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.engine.state() == EngineController::State::stopped(); }, 10000));
    EXPECT_EQ(a.menu().tilingAction()->text(), "Resume Tiling");
    EXPECT_FALSE(processAlive(pid));
    EXPECT_FALSE(a.menu().copyWindowRuleAction()->isEnabled());
    EXPECT_FALSE(moveRight->isEnabled());

    a.menu().tilingAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.engine.isRunning(); }, 10000));
    EXPECT_EQ(a.menu().tilingAction()->text(), "Pause Tiling");
    EXPECT_TRUE(moveRight->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([] { return launches().size() == 2; }, 5000));

    a.engine.stopForTermination();
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 5000));
}

TEST(MenuApp, QuitStopsTheEngineAndEndsTheAppWithStatusZero)
{
    RunningApp a;
    ASSERT_NE(a.bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.engine.currentWorkspace().has_value(); }, 15000));
    const qint64 pid = *a.engine.enginePID();

    QTimer::singleShot(0, a.bar, [&] { a.menu().quitAction()->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(invocations({"send-cmd", "quit"}).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 5000));
}
