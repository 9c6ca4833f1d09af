// A first launch flushes nothing to disk on the GUI thread: engine.toml and the user defaults
// (Lattimo.conf) are written by the background writer, and the engine, which reads engine.toml
// as it starts, starts once that write has landed.
#include "Base/LatFileWriter.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettingsStore.h"
#include "LattimoApp.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Every fsync and fdatasync of this program, with the thread that asked and the file, while a
// recording runs. The two functions below stand in for the C library's (Qt's QSaveFile and
// QLockFile call them too), and pass every call on to the kernel.
struct SyncRecord
{
    pid_t thread;
    std::string file;
};

struct Recorder
{
    std::mutex mutex;
    bool on = false;
    std::vector<SyncRecord> records;
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

int recordedSync(int fd, long call)
{
    char link[64];
    char name[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    {
        Recorder& r = recorder();
        std::lock_guard lock(r.mutex);
        if (r.on)
            r.records.push_back({pid_t(::syscall(SYS_gettid)), length > 0 ? std::string(name, size_t(length)) : ""});
    }
    return int(::syscall(call, fd));
}

} // namespace

extern "C" int fsync(int fd) { return recordedSync(fd, SYS_fsync); }
extern "C" int fdatasync(int fd) { return recordedSync(fd, SYS_fdatasync); }

TEST(FirstLaunchSyncs, NothingIsFlushedOnTheGuiThreadAndTheEngineReadsTheNewConfiguration)
{
    const QString home = LatTestEnv::isolateHome();
    // Settings with rules and a completed onboarding, so the engine starts with the app; no
    // engine.toml yet, as after an update that changed its text.
    LatSettings settings;
    for (int i = 0; i < 200; ++i)
        settings.appRules.append(AppRule(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i),
                                         RuleAction::width(0.5)));
    LatPaths::ensureDirs();
    ASSERT_TRUE(settings.save());
    const QString defaults = home + "/.config/Lattimo/Lattimo.conf";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(defaults).absolutePath()));
    {
        QFile file(defaults);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nonboardingCompleted=true\n");
    }
    // An engine that keeps what it read at its launch.
    const QString engine = home + "/engine.sh";
    const QString seen = home + "/engine-saw.toml";
    {
        QFile file(engine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "#!/bin/sh\n"
            "[ \"$1\" = launch ] || exit 1\n"
            "cp \"$PANERU_CONFIG\" \"$HOME/engine-saw.tmp\" 2>/dev/null || echo missing > \"$HOME/engine-saw.tmp\"\n"
            "mv \"$HOME/engine-saw.tmp\" \"$HOME/engine-saw.toml\"\n"
            "exec sleep 60\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("LAT_ENGINE_PATH", engine.toUtf8());

    const pid_t gui = pid_t(::syscall(SYS_gettid));
    {
        std::lock_guard lock(recorder().mutex);
        recorder().on = true;
    }
    LattimoApp app;
    app.registerWindows();
    app.delegate().start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(seen); }, 20000));
    // What onboarding's end writes, and the first set-up check (which notes a granted
    // permission in the same file).
    LatOnboarding::setCompleted(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return !LatSetupChecker::shared().items().isEmpty(); }, 20000));
    LatFileWriter::shared().flush(); // as the quit does
    std::vector<SyncRecord> records;
    {
        std::lock_guard lock(recorder().mutex);
        recorder().on = false;
        records.swap(recorder().records);
    }

    QFile saw(seen);
    ASSERT_TRUE(saw.open(QIODevice::ReadOnly));
    EXPECT_EQ(saw.readAll(), LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)).toUtf8())
        << "the engine read the new file";
    bool configSynced = false;
    bool defaultsSynced = false;
    for (const SyncRecord& record : records) {
        EXPECT_NE(record.thread, gui) << "flushed on the GUI thread: " << record.file;
        configSynced = configSynced || record.file.find(".engine.toml.") != std::string::npos;
        defaultsSynced = defaultsSynced || record.file.find("Lattimo.conf") != std::string::npos;
    }
    EXPECT_TRUE(configSynced) << "engine.toml was written";
    EXPECT_TRUE(defaultsSynced) << "Lattimo.conf was written";
    EXPECT_TRUE(LatOnboarding::isCompleted());
    EngineController::shared().stop();
}
