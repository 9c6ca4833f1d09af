// How long the path lookups and the folder check take; every file write calls them.
#include "Core/App/LatPaths.h"
#include "bench_main.h"

static void BM_SettingsFilePath(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LatPaths::settingsFile());
}
BENCHMARK(BM_SettingsFilePath);

static void BM_EnsureDirsWhenPresent(benchmark::State& state)
{
    LatPaths::ensureDirs();
    for (auto _ : state)
        LatPaths::ensureDirs();
}
BENCHMARK(BM_EnsureDirsWhenPresent);

LAT_BENCHMARK_MAIN();
