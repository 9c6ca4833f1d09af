// The application object in this process with the real stand-in engine: the start at
// launch and the stop that the quit runs before the app ends.
#include "Core/App/LatApplication.h"
#include "Core/App/LatOnboarding.h"
#include "Core/Engine/EngineController.h"
#include "LattimoApp.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace LatEngineTest;

TEST(EngineQuit, QuittingStopsTheEngineFirstAndASecondStopFindsNothingToDo)
{
    LatTestEnv::isolateHome();
    ScopedEnv env({{"LAT_ENGINE_TEST_JOURNAL", journalPath()}});
    LatOnboarding::setCompleted(true);

    // Start-up: a first start queues engine.toml, and the engine starts once it has landed.
    LattimoApp app;
    auto& engine = EngineController::shared();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.isRunning(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentWorkspace().has_value(); }, 10000));
    const qint64 pid = *engine.enginePID();

    // The menu's quit: the delegate's quit handler stops the engine, synchronously.
    LatApplication::quit();
    EXPECT_FALSE(processAlive(pid));
    EXPECT_EQ(invocations({"send-cmd", "quit"}).size(), 1);

    QElapsedTimer timer;
    timer.start();
    engine.stopForTermination();
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(invocations({"send-cmd", "quit"}).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 5000));
}
