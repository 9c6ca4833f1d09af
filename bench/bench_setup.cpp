// How long a full set-up check takes: the live snapshot (settings, login item, screens, the
// running applications and the process list) and every rule, as each activation runs it. The
// user is given 200 processes of their own (idle `sleep` children make up the difference), as
// on a busy desktop session.
#include "Core/Services/LatSetupChecker.h"
#include "Platform/RunningApplications.h"
#include "bench_main.h"

#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr qsizetype ownProcesses = 200;

// Idle children that bring the user's process count up to `count` while it lives.
class ProcessCrowd
{
public:
    explicit ProcessCrowd(qsizetype count)
    {
        const qsizetype missing = count - SetupEnvironment::runningProcessNames().size();
        char program[] = "/bin/sleep";
        char seconds[] = "3600";
        char* argv[] = {program, seconds, nullptr};
        for (qsizetype i = 0; i < missing; ++i) {
            pid_t pid = 0;
            if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0)
                m_children.push_back(pid);
        }
    }
    ~ProcessCrowd()
    {
        for (const pid_t pid : m_children)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : m_children)
            ::waitpid(pid, nullptr, 0);
    }
    ProcessCrowd(const ProcessCrowd&) = delete;
    ProcessCrowd& operator=(const ProcessCrowd&) = delete;

private:
    std::vector<pid_t> m_children;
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
                            std::make_shared<QSettings>(flags.filePath("flags.ini"), QSettings::IniFormat),
                            &SetupEnvironment::live);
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
