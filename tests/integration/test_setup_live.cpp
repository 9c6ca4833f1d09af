// The live set-up check against real processes: another window manager is found and quit, and
// the app's own engine processes are never offered, even under a window manager's name.
#include "Core/Engine/EngineController.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Services/LatSystemDefaultsReader.h"
#include "Platform/linux/LinuxProcessList.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace LatEngineTest;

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

const SetupEnvironment::WindowManager* findManager(const QList<SetupEnvironment::WindowManager>& list,
                                                   const QString& id)
{
    for (const auto& manager : list) {
        if (manager.id == id)
            return &manager;
    }
    return nullptr;
}

void writeEntry(const QString& fileName, const QByteArray& text)
{
    const QString path = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + fileName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\n" + text);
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
                            std::make_shared<LatUserDefaults>(flags.filePath("flags.ini")), &SetupEnvironment::live);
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
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::none_of(checker.items().begin(), checker.items().end(),
                                [&](const SetupCheckItem& i) { return i.id == id; });
        },
        5000));
}

TEST(SetupLive, TheAppsOwnEngineIsNeverAWindowManager)
{
    LatTestEnv::isolateHome();
    ScopedEnv env(
        {{"LAT_ENGINE_TEST_JOURNAL", journalPath()},
         {"LAT_ENGINE_PATH", programNamed("paneru", QCoreApplication::applicationDirPath() + "/lat-engine")}});
    writeEngineConfig(2);
    EngineController& engine = EngineController::shared();
    engine.start();
    // Running, with the subscriber and the state query (both "paneru" too) having started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentWorkspace().has_value(); }, 10000));
    const qint64 enginePid = engine.enginePID().value_or(-1);

    // A paneru that isn't ours is listed.
    QProcess other;
    other.start(programNamed("paneru", "/bin/sleep"), {"60"});
    ASSERT_TRUE(other.waitForStarted());

    // Commands run while we look, to catch short-lived helpers too. Other programs on the machine
    // (another copy of this test, say) may run a paneru of their own and are rightly listed: only
    // ours must be missing, the engine, its process group and our children running its program.
    for (int round = 0; round < 5; ++round) {
        engine.send({"window", "focus", "east"});
        const auto managers = SetupEnvironment::liveWindowManagers();
        const QStringList ids = idsOf(managers).filter("wm-paneru-");
        const std::string shown = ids.join(' ').toStdString();
        EXPECT_TRUE(findManager(managers, QStringLiteral("wm-paneru-%1").arg(other.processId()))) << shown;
        EXPECT_FALSE(findManager(managers, QStringLiteral("wm-paneru-%1").arg(enginePid))) << shown;
        for (const QString& id : ids) {
            const qint64 pid = id.mid(QStringLiteral("wm-paneru-").size()).toLongLong();
            const auto process = LinuxProcessList::read(pid);
            if (pid == other.processId() || !process)
                continue; // ours to list, or already gone
            EXPECT_NE(process->processGroup, enginePid) << "in the engine's group: " << shown;
            EXPECT_NE(process->parentPid, ::getpid()) << "a helper of ours: " << shown;
        }
        QCoreApplication::processEvents();
    }
    // The engine really runs under the name, or the test would prove nothing.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(enginePid));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), "paneru");

    other.kill();
    other.waitForFinished();
    engine.stopForTermination();
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 8000)) << "an engine process outlived its test";
}

TEST(SetupLive, NeitherTheAppNorItsEngineIsEverAnApplication)
{
    LatTestEnv::isolateHome();
    const QString engineProgram = programNamed("lat-catenor", QCoreApplication::applicationDirPath() + "/lat-engine");
    ScopedEnv env({{"LAT_ENGINE_TEST_JOURNAL", journalPath()}, {"LAT_ENGINE_PATH", engineProgram}});
    writeEngineConfig(2);
    // Desktop entries that make this very program and the engine's program window managers.
    writeEntry("org.example.Self.desktop",
               "Name=Catenor Self\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + "\n");
    writeEntry("org.example.Engine.desktop", "Name=Catenor Engine\nExec=" + engineProgram.toUtf8() + " --serve\n");

    EngineController& engine = EngineController::shared();
    engine.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.currentWorkspace().has_value(); }, 10000));
    const qint64 enginePid = engine.enginePID().value_or(-1);

    // The same program name run by anyone else is an application.
    QProcess other;
    other.start(programNamed("lat-catenor", "/bin/sleep"), {"60"});
    ASSERT_TRUE(other.waitForStarted());

    // Commands run while we look, so the engine's short-lived helpers (children of this process
    // running the engine's program) are caught too. Other copies of this test program may run
    // on the machine and are rightly listed: only our own processes must be missing.
    for (int round = 0; round < 5; ++round) {
        engine.send({"window", "focus", "east"});
        const QStringList ids = idsOf(SetupEnvironment::liveWindowManagers()).filter(QRegularExpression("^wm-\\d+$"));
        const std::string shown = ids.join(' ').toStdString();
        EXPECT_TRUE(ids.contains(QStringLiteral("wm-%1").arg(other.processId()))) << shown;
        EXPECT_FALSE(ids.contains(QStringLiteral("wm-%1").arg(::getpid()))) << shown;
        EXPECT_FALSE(ids.contains(QStringLiteral("wm-%1").arg(enginePid))) << shown;
        for (const QString& id : ids) {
            const qint64 pid = id.mid(3).toLongLong();
            const auto process = LinuxProcessList::read(pid);
            if (pid != other.processId() && process) {
                EXPECT_NE(process->parentPid, ::getpid()) << "a helper of ours: " << shown;
            }
        }
        QCoreApplication::processEvents();
    }

    other.kill();
    other.waitForFinished();
    engine.stopForTermination();
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 8000)) << "an engine process outlived its test";
}
