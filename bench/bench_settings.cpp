// How long reading and writing settings.json takes for a heavily customised user: 50 app rules
// and an override for every one of the 21 actions. The store saves at every change, so a
// slider that assigns many values in a row pays the save each time.
#include "Core/App/LatPaths.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatShortcuts.h"
#include "bench_fixtures.h"
#include "bench_main.h"

static void BM_SaveSettings(benchmark::State& state)
{
    const LatSettings settings = latLargeSettings();
    for (auto _ : state)
        settings.save();
    state.counters["bytes"] = double(settings.encode()->size());
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

static void BM_LoadSettings(benchmark::State& state)
{
    const LatSettings settings = latLargeSettings();
    settings.save();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatSettings::load());
    if (LatSettings::load() != settings)
        state.SkipWithError("the file did not load back");
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMicrosecond);

// The same without the file system: the JSON work alone.
static void BM_EncodeSettings(benchmark::State& state)
{
    const LatSettings settings = latLargeSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.encode());
}
BENCHMARK(BM_EncodeSettings)->Unit(benchmark::kMicrosecond);

static void BM_DecodeSettings(benchmark::State& state)
{
    const QByteArray json = *latLargeSettings().encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatSettings::decode(json));
}
BENCHMARK(BM_DecodeSettings)->Unit(benchmark::kMicrosecond);

LAT_BENCHMARK_MAIN();
