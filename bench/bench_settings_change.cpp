// What one settings change costs the GUI thread as the number of app rules grows: the time
// inside one assignment to the store, with everything that listens in the running app attached
// (the configuration writer, the set-up checker), for a setting that has nothing to do with the
// rules (BM_ChangeUnrelatedSetting) and for one rule's width (BM_ChangeOneRule, which includes
// the page's own copy of the rules list with one rule changed). After each change, untimed, the
// writes land and the event loop turns, as between two clicks. The argument is the number of
// rules, each for an application of its own. "Time" is the wall-clock time inside the change;
// "gui_cpu_ms" the GUI thread's own CPU time there (on a loaded machine the wall-clock time
// also holds the time other processes and threads took the core).
//
//   build/bin/bench_settings_change --benchmark_filter='BM_Change'
#include "Base/LatFileWriter.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettingsStore.h"
#include "bench_fixtures.h"
#include "bench_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <ctime>

namespace {

LatSettings withRules(int64_t count)
{
    LatSettings settings;
    for (int64_t i = 0; i < count; ++i)
        settings.appRules.append(AppRule(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i),
                                         RuleAction::width(0.5)));
    return settings;
}

// The calling thread's own CPU time: what the change costs the GUI thread, whatever the
// other threads (the writer) and the machine's load do to its wall-clock time.
double threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

void settle()
{
    LatFileWriter::shared().flush();
    QCoreApplication::processEvents();
}

template <typename Change>
void measure(benchmark::State& state, Change change)
{
    startLikeTheApp();
    LatSettingsStore& store = LatSettingsStore::shared();
    store.setSettings(withRules(state.range(0)));
    settle();
    int step = 0;
    double cpuNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuNs();
        store.update([&](LatSettings& s) { change(s, step); });
        cpuNs += threadCpuNs() - cpuBefore;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ++step;
        settle();
    }
    state.counters["rules"] = double(state.range(0));
    state.counters["gui_cpu_ms"] = cpuNs / double(step) / 1e6;
}

} // namespace

static void BM_ChangeUnrelatedSetting(benchmark::State& state)
{
    measure(state, [](LatSettings& s, int) { s.autoCenter = !s.autoCenter; });
}
BENCHMARK(BM_ChangeUnrelatedSetting)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

static void BM_ChangeOneRule(benchmark::State& state)
{
    measure(state, [](LatSettings& s, int step) {
        s.appRules[s.appRules.size() / 2].action = RuleAction::width(step % 2 ? 0.5 : 0.75);
    });
}
BENCHMARK(BM_ChangeOneRule)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

LAT_BENCHMARK_MAIN();
