#pragma once

#include "Core/Engine/EngineController.h"
#include "support/LatEngineTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace LatEngineTest {

// A fixture for tests that drive the stand-in engine: while a test runs, every engine it starts
// writes the journal (journalPath(), in the HOME current at SetUp), and at its end the engine is
// stopped and no engine process may be left behind. A subclass that gives a test its own home
// isolates it before calling this SetUp; one that runs its own controller stops it in
// stopEngine(); what holds the engine (a window, a page) goes before this TearDown.
class EngineJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_journal.emplace(
            std::initializer_list<std::pair<const char*, QString>>{{"LAT_ENGINE_TEST_JOURNAL", journalPath()}});
    }

    void TearDown() override
    {
        stopEngine();
        EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 8000)) << "an engine process outlived its test";
        m_journal.reset();
    }

    virtual void stopEngine() { EngineController::shared().stopForTermination(); }

private:
    std::optional<ScopedEnv> m_journal;
};

} // namespace LatEngineTest
