// The General page's engine row against the real stand-in engine, run by the shared
// controller in this process.
#include "Core/Engine/EngineController.h"
#include "Kit/LatStatusDot.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "support/LatAccessibleEvents.h"
#include "support/LatEngineJournalTest.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatTestEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace LatEngineTest;
using Kind = EngineController::StateKind;

namespace {

class GeneralPageEngine : public EngineJournalTest
{
protected:
    void SetUp() override
    {
        EngineJournalTest::SetUp();
        writeEngineConfig(4);
        page = std::make_unique<GeneralSettingsView>();
        page->resize(695, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    void TearDown() override
    {
        page.reset();
        EngineJournalTest::TearDown();
    }

    bool rowSays(const QString& pill, const QString& caption) const
    {
        return page->enginePill()->text() == pill && page->engineRow()->caption() == caption;
    }

    std::unique_ptr<GeneralSettingsView> page;
};

const char* childVariable = "LAT_GENERAL_PAGE_WITHOUT_ENGINE";

} // namespace

TEST_F(GeneralPageEngine, RunningAndRestartGivesANewEngineProcess)
{
    EngineController& engine = EngineController::shared();
    EXPECT_TRUE(rowSays("Stopped", "Tiling is paused"));
    engine.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowSays("Running", "Windows are being tiled"); }, 10000));
    EXPECT_TRUE(page->enginePill()->dot()->pings());
    const auto first = engine.enginePID();
    ASSERT_TRUE(first.has_value());

    // A screen reader is told where the restart lands (not the stop on the way), while the
    // focus stays on "Restart".
    const QString running = "Tiling engine: Running. Windows are being tiled";
    LatAccessibleEvents events;
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->restartButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return engine.enginePID().has_value() && engine.enginePID() != first && engine.isRunning(); }, 5000));
    EXPECT_FALSE(processAlive(*first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowSays("Running", "Windows are being tiled"); }, 2000));
    EXPECT_TRUE(events.waitForAnnouncement(running));
    EXPECT_EQ(events.announcements(), QStringList{running});
    EXPECT_EQ(page->engineStateLine(), running);

    // A stop that isn't a restart is left to the row.
    engine.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowSays("Stopped", "Tiling is paused"); }, 10000));
    EXPECT_FALSE(page->enginePill()->dot()->pings());
    EXPECT_EQ(events.announcements(), QStringList{running});

    // Restart while stopped starts it, from the keyboard.
    page->restartButton()->setFocus(Qt::TabFocusReason);
    events.clear();
    QTest::keyClick(page->restartButton(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowSays("Running", "Windows are being tiled"); }, 10000));
    EXPECT_TRUE(events.waitForAnnouncement(running));
    EXPECT_EQ(events.announcements(), QStringList{running});
    EXPECT_EQ(QApplication::focusWidget(), page->restartButton());
    EXPECT_TRUE(events.of(QAccessible::Focus).isEmpty()) << "the focus stays on Restart";
    EXPECT_TRUE(QTest::qWaitFor([] { return invocations({"launch"}).size() == 3; }, 5000));
}

// The test binary finds lat-engine beside itself, so this runs a copy of it from a folder
// without one, as the child that checks the row.
TEST_F(GeneralPageEngine, WithoutAnEngineBinaryTheRowSaysCrashed)
{
    const QString testName = QStringLiteral("GeneralPageEngine.WithoutAnEngineBinaryTheRowSaysCrashed");
    if (qEnvironmentVariableIsSet(childVariable)) {
        EngineController& engine = EngineController::shared();
        engine.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowSays("Crashed", "Engine binary not found"); }, 5000));
        EXPECT_FALSE(page->enginePill()->dot()->pings());
        // Restart is there in every state; without an engine it ends where it began, and
        // says so.
        LatAccessibleEvents events;
        page->restartButton()->click();
        EXPECT_EQ(engine.state(), EngineController::State::crashed("Engine binary not found"));
        EXPECT_TRUE(rowSays("Crashed", "Engine binary not found"));
        EXPECT_EQ(events.announcements(), QStringList{"Tiling engine: Crashed. Engine binary not found"});
        return;
    }

    const QString folder = LatTestEnv::home() + "/alone";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = folder + "/" + QFileInfo(self).fileName();
    // A hard link where the folders share a file system, else a copy.
    if (::link(QFile::encodeName(self).constData(), QFile::encodeName(copy).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(self, copy));
    }
    ASSERT_FALSE(QFile::exists(folder + "/lat-engine"));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LAT_ENGINE_PATH");
    env.insert(childVariable, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {"--gtest_filter=" + testName});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    QFile::remove(copy);
}
