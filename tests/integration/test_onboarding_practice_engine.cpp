// The practice page against the real stand-in engine, run by the shared controller in this
// process: showing the page turns tiling on, and leaving the page leaves it on.
#include "Core/Engine/EngineController.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/PracticeLine.h"
#include "Onboarding/PracticeStateMark.h"
#include "Onboarding/PracticeSwap.h"
#include "Onboarding/ShortcutsChecklist.h"
#include "Onboarding/ShortcutsChecklistRow.h"
#include "Onboarding/ShortcutsHero.h"
#include "Onboarding/ShortcutsPage.h"
#include "Platform/fake/FakeKeyMonitor.h"
#include "Platform/fake/LatScopedFake.h"
#include "support/LatEngineJournalTest.h"
#include "support/LatEngineTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace LatEngineTest;

namespace {

class PracticeEngine : public EngineJournalTest
{
protected:
    std::unique_ptr<ShortcutsPage> showPage()
    {
        auto page = std::make_unique<ShortcutsPage>(nullptr);
        page->resize(640, 393);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }

    LatScopedFake<LatKeyMonitorService, FakeKeyMonitors> monitors;
};

} // namespace

TEST_F(PracticeEngine, ShowingThePageStartsTheEngineAndLeavingLeavesItRunning)
{
    EngineController& engine = EngineController::shared();
    EXPECT_FALSE(engine.isRunning());
    auto page = showPage();
    ASSERT_TRUE(QTest::qWaitFor([] { return invocations({"launch"}).size() == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.isRunning(); }, 10000));
    const auto pid = engine.enginePID();
    ASSERT_TRUE(pid.has_value());
    // The trainer listens for the stored modifier set (control and option by default).
    EXPECT_TRUE(page->trainer()->isListening());
    LatKeyDown focusLeft;
    focusLeft.qtKey = Qt::Key_Left;
    focusLeft.modifiers = LatKeyDown::control | LatKeyDown::option;
    EXPECT_TRUE(monitors->pressLocal(focusLeft));

    // Hidden, the page stops listening; tiling stays on.
    page->hide();
    EXPECT_FALSE(page->trainer()->isListening());
    EXPECT_EQ(monitors->localMonitors() + monitors->globalMonitors(), 0);
    EXPECT_TRUE(engine.isRunning());
    page.reset();
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(processAlive(*pid));

    // A new page finds the engine running and starts no other.
    page = showPage();
    EXPECT_TRUE(page->trainer()->isListening());
    EXPECT_EQ(engine.enginePID(), pid);
    page.reset();
    EXPECT_EQ(monitors->localMonitors() + monitors->globalMonitors(), 0) << "a deleted page leaves no monitor";
    EXPECT_TRUE(processAlive(*pid));
    EXPECT_EQ(invocations({"launch"}).size(), 1);
}
