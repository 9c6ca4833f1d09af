// How long a full set-up check takes: the live snapshot (settings, login item, screens, the
// running applications and the process list) and every rule, as each activation runs it.
#include "Core/Services/LatSetupChecker.h"
#include "bench_main.h"

#include <QSettings>
#include <QTemporaryDir>

static void BM_SetupFullCheck(benchmark::State& state)
{
    QTemporaryDir flags;
    LatSetupChecker checker(std::make_shared<LatSystemDefaultsReader>(),
                            std::make_shared<QSettings>(flags.filePath("flags.ini"), QSettings::IniFormat),
                            &SetupEnvironment::live);
    checker.check(); // the desktop-entry index is read once, then kept
    for (auto _ : state) {
        checker.check();
        benchmark::DoNotOptimize(checker.items().size());
    }
}
BENCHMARK(BM_SetupFullCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SetupProcessList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SetupEnvironment::runningProcessNames().size());
}
BENCHMARK(BM_SetupProcessList)->Unit(benchmark::kMillisecond);

LAT_BENCHMARK_MAIN();
