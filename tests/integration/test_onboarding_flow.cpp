// The onboarding's ends against the real stand-in engine and the real login item: finishing,
// leaving early from the practice page, and the next start of the app.
#include "Core/App/LatOnboarding.h"
#include "Core/Engine/EngineController.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "Platform/linux/LinuxLoginItem.h"
#include "support/LatEngineJournalTest.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace LatEngineTest;

namespace {

// Each test gets an isolated home, an engine config with four workspaces and a shown onboarding
// window, and drives that window page by page.
class OnboardingFlowEngine : public EngineJournalTest
{
protected:
    void SetUp() override
    {
        // The home is isolated before the base set-up and the engine config run, so both work
        // inside the test's own home.
        LatTestEnv::isolateHome();
        EngineJournalTest::SetUp();
        writeEngineConfig(4);
        window = std::make_unique<OnboardingWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The window goes before the base tear-down runs.
        window.reset();
        EngineJournalTest::TearDown();
    }

    // Clicks the page's segment and waits up to five seconds for the view to show it; false if it
    // never does.
    bool reach(OnboardingPage page)
    {
        window->view()->segment(page)->click();
        return QTest::qWaitFor([&] { return window->view()->page() == page; }, 5000);
    }

    static QList<JournalEntry> launches() { return invocations({"launch"}); }

    std::unique_ptr<OnboardingWindow> window;
};

} // namespace

TEST_F(OnboardingFlowEngine, FinishingMarksItDoneStartsTilingAddsTheLoginItemAndCloses)
{
    ASSERT_FALSE(LatOnboarding::isCompleted());
    ASSERT_FALSE(QFile::exists(LinuxLoginItem::autostartFile()));
    ASSERT_TRUE(reach(OnboardingPage::done));

    // Return on the last page is "Start tiling".
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 1000)) << "closes within a second";
    EXPECT_LT(clock.elapsed(), 1000);
    // Closing also drops the view, so view() is null afterwards.
    EXPECT_EQ(window->view(), nullptr);
    EXPECT_TRUE(LatOnboarding::isCompleted());
    EXPECT_TRUE(QFile::exists(LinuxLoginItem::autostartFile())) << "start at login is on by default";
    ASSERT_TRUE(QTest::qWaitFor([] { return launches().size() == 1; }, 10000));

    // The next start of the app finds onboarding done and starts the engine by itself.
    EngineController::shared().stopForTermination();
    // No engine may be left before the app process starts, so the next launch in the journal can
    // only come from that process.
    ASSERT_TRUE(QTest::qWaitFor(noEngineLeft, 8000));
    LatAppProcess app;
    ASSERT_TRUE(app.started);
    // A count of two means one launch from finishing onboarding and one from the separately
    // started app.
    EXPECT_TRUE(QTest::qWaitFor([] { return launches().size() == 2; }, 15000)) << app.stderrText().toStdString();
}

TEST_F(OnboardingFlowEngine, ClosingOnThePracticePageLeavesTheEngineRunningAndOnboardingOpen)
{
    ASSERT_TRUE(reach(OnboardingPage::shortcuts));
    ASSERT_TRUE(QTest::qWaitFor([] { return launches().size() == 1; }, 10000)) << "the practice page starts tiling";
    window->close();
    // The short wait gives the close time to act before the engine's state is checked.
    QTest::qWait(200);
    EXPECT_TRUE(EngineController::shared().isRunning());
    EXPECT_EQ(launches().size(), 1);
    // Every launched engine process must still be alive after the window is gone.
    for (const JournalEntry& launch : launches())
        EXPECT_TRUE(processAlive(launch.pid));
    EXPECT_FALSE(LatOnboarding::isCompleted());
}
