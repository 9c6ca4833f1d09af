// How long a full set-up check takes: the live snapshot (settings, login item, screens, the
// running applications and the process list) and every rule, as each activation runs it. The
// user is given 200 processes of their own (idle `sleep` children make up the difference), as
// on a busy desktop session.
#include "Core/Services/LatSetupChecker.h"
#include "Core/Services/LatSystemDefaultsReader.h"
#include "Platform/RunningApplications.h"
#include "bench_main.h"

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr qsizetype ownProcesses = 200;

// Idle processes that bring the user's process count up to `count` while it lives. They are
// a shell's children, not ours: the check looks closer at the app's own children (engine
// helpers), which a desktop session doesn't have by the hundred.
class ProcessCrowd
{
public:
    explicit ProcessCrowd(qsizetype count)
    {
        const qsizetype missing = count - SetupEnvironment::runningProcessNames().size() - 1; // the shell
        if (missing <= 0)
            return;
        const std::string script
            = "i=0; while [ $i -lt " + std::to_string(missing) + " ]; do sleep 3600 & i=$((i+1)); done; wait";
        char shell[] = "/bin/sh";
        char dashC[] = "-c";
        char* argv[] = {shell, dashC, const_cast<char*>(script.c_str()), nullptr};
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP); // its own group: one kill ends all
        ::posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawn(&m_shell, shell, nullptr, &attributes, argv, environ) != 0)
            m_shell = 0;
        ::posix_spawnattr_destroy(&attributes);
        // Until they are all there (a few seconds at most).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_shell > 0 && SetupEnvironment::runningProcessNames().size() < count
               && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ProcessCrowd()
    {
        if (m_shell <= 0)
            return;
        ::kill(-m_shell, SIGKILL);
        ::waitpid(m_shell, nullptr, 0);
    }
    ProcessCrowd(const ProcessCrowd&) = delete;
    ProcessCrowd& operator=(const ProcessCrowd&) = delete;

private:
    pid_t m_shell = 0;
};

void countProcesses(benchmark::State& state)
{
    state.counters["processes"] = double(SetupEnvironment::runningProcessNames().size());
}

} // namespace

// The steady state: the desktop index and what earlier checks learnt are kept.
static void BM_SetupFullCheck(benchmark::State& state)
{
    const ProcessCrowd crowd(ownProcesses);
    QTemporaryDir flags;
    LatSetupChecker checker(std::make_shared<LatSystemDefaultsReader>(),
                            std::make_shared<LatUserDefaults>(flags.filePath("flags.ini")), &SetupEnvironment::live);
    checker.check(); // the desktop-entry index is read once, then kept
    for (auto _ : state) {
        checker.check();
        benchmark::DoNotOptimize(checker.items().size());
    }
    countProcesses(state);
}
BENCHMARK(BM_SetupFullCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SetupProcessList(benchmark::State& state)
{
    const ProcessCrowd crowd(ownProcesses);
    for (auto _ : state)
        benchmark::DoNotOptimize(SetupEnvironment::runningProcessNames().size());
    countProcesses(state);
}
BENCHMARK(BM_SetupProcessList)->Unit(benchmark::kMillisecond);

// The first matching a fresh service does: the desktop index read from its folders and every
// process matched, as at start-up.
static void BM_SetupFirstMatching(benchmark::State& state)
{
    const ProcessCrowd crowd(ownProcesses);
    const QList<LatProcessInfo> processes = SetupEnvironment::runningProcessNames();
    for (auto _ : state) {
        const auto service = LatRunningApplicationsService::makeDefault();
        benchmark::DoNotOptimize(service->runningApplications(processes).size());
    }
    countProcesses(state);
}
BENCHMARK(BM_SetupFirstMatching)->Unit(benchmark::kMillisecond);

LAT_BENCHMARK_MAIN();
