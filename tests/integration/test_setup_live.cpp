// The live set-up check against real processes: another window manager is found and quit, and
// the app's own engine processes are never offered, even under a window manager's name.
#include "Core/EngineController.h"
#include "Core/LatSetupChecker.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace LatEngineTest;
using LatProcess::waitUntil;

namespace {

// A copy of `source` under `name` in the private home, so the kernel knows it by that name.
QString programNamed(const QString& name, const QString& source)
{
    const QString dir = LatTestEnv::home() + "/bin-" + QFileInfo(source).fileName();
    QDir().mkpath(dir);
    const QString path = dir + '/' + name;
    QFile::copy(source, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

const SetupEnvironment::WindowManager* findManager(const QList<SetupEnvironment::WindowManager>& list, const QString& id)
{
    for (const auto& manager : list) {
        if (manager.id == id)
            return &manager;
    }
    return nullptr;
}

QStringList idsOf(const QList<SetupEnvironment::WindowManager>& list)
{
    QStringList ids;
    for (const auto& manager : list)
        ids << manager.id;
    return ids;
}

} // namespace

TEST(SetupLive, ARunningYabaiIsListedAndQuittingItEndsIt)
{
    LatTestEnv::isolateHome();
    QProcess yabai;
    yabai.start(programNamed("yabai", "/bin/sleep"), {"60"});
    ASSERT_TRUE(yabai.waitForStarted());
    const QString id = QStringLiteral("wm-yabai-%1").arg(yabai.processId());

    QTemporaryDir flags;
    LatSetupChecker checker(std::make_shared<LatSystemDefaultsReader>(),
                            std::make_shared<QSettings>(flags.filePath("flags.ini"), QSettings::IniFormat),
                            &SetupEnvironment::live);
    checker.check();
    const SetupCheckItem* row = nullptr;
    for (const SetupCheckItem& item : checker.items())
        row = item.id == id ? &item : row;
    ASSERT_TRUE(row) << "rows: " << checker.items().size();
    EXPECT_EQ(row->title, "yabai is running");
    EXPECT_EQ(row->status, SetupCheckItem::Status::warning);

    row->fixAction->perform();
    EXPECT_TRUE(yabai.waitForFinished(5000));
    EXPECT_EQ(yabai.exitStatus(), QProcess::CrashExit); // ended by the signal
    // The check that follows the fix no longer shows it.
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(checker.items().begin(), checker.items().end(), [&](const SetupCheckItem& i) { return i.id == id; });
    }, 5000));
}

TEST(SetupLive, TheAppsOwnEngineIsNeverAWindowManager)
{
    LatTestEnv::isolateHome();
    ScopedEnv env({{"LAT_ENGINE_TEST_JOURNAL", journalPath()},
                   {"LAT_ENGINE_PATH", programNamed("paneru", QCoreApplication::applicationDirPath() + "/lat-engine")}});
    writeEngineConfig(2);
    EngineController& engine = EngineController::shared();
    engine.start();
    // Running, with the subscriber and the state query (both "paneru" too) having started.
    ASSERT_TRUE(waitUntil([&] { return engine.currentWorkspace().has_value(); }, 10000));
    const qint64 enginePid = engine.enginePID().value_or(-1);

    // A paneru that isn't ours is listed.
    QProcess other;
    other.start(programNamed("paneru", "/bin/sleep"), {"60"});
    ASSERT_TRUE(other.waitForStarted());

    // Commands run while we look, to catch short-lived helpers too.
    for (int round = 0; round < 5; ++round) {
        engine.send({"window", "focus", "east"});
        const auto managers = SetupEnvironment::liveWindowManagers();
        const QStringList ids = idsOf(managers);
        EXPECT_TRUE(findManager(managers, QStringLiteral("wm-paneru-%1").arg(other.processId()))) << ids.join(' ').toStdString();
        EXPECT_EQ(ids.filter("wm-paneru-").size(), 1) << ids.join(' ').toStdString();
        EXPECT_FALSE(findManager(managers, QStringLiteral("wm-paneru-%1").arg(enginePid)));
        QCoreApplication::processEvents();
    }
    // The engine really runs under the name, or the test would prove nothing.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(enginePid));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), "paneru");

    other.kill();
    other.waitForFinished();
    engine.stopForTermination();
    EXPECT_TRUE(waitUntil(noEngineLeft, 8000)) << "an engine process outlived its test";
}
