// How long the engine configuration takes to render, and what a settings change costs until
// "engine.toml" has been replaced, next to a plain atomic write of the same bytes. Every
// settings change, every pause of the bindings and every qualifying accent change pays this.
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Core/Settings/LatShortcuts.h"
#include "bench_fixtures.h"
#include "bench_main.h"

#include <QSaveFile>

namespace {

bool plainWrite(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

static void BM_RenderDefault(benchmark::State& state)
{
    const LatSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)));
    state.counters["bytes"]
        = double(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)).toUtf8().size());
}
BENCHMARK(BM_RenderDefault)->Unit(benchmark::kMicrosecond);

static void BM_RenderLarge(benchmark::State& state)
{
    const LatSettings settings = latLargeSettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)));
    state.counters["bytes"]
        = double(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)).toUtf8().size());
}
BENCHMARK(BM_RenderLarge)->Unit(benchmark::kMicrosecond);

// Many rules for one application (a hand-edited or imported file can hold thousands): each
// table needs a name of its own, app_x, app_x_2, app_x_3 and so on. Aim: 10,000 under 50 ms.
static void BM_RenderRulesOfOneApp(benchmark::State& state)
{
    LatSettings settings;
    for (int64_t i = 0; i < state.range(0); ++i)
        settings.appRules.append(
            AppRule(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), RuleAction::width(0.5)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)));
}
BENCHMARK(BM_RenderRulesOfOneApp)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same number of rules, each for an application of its own: the floor for the above.
static void BM_RenderRulesOfManyApps(benchmark::State& state)
{
    LatSettings settings;
    for (int64_t i = 0; i < state.range(0); ++i)
        settings.appRules.append(
            AppRule(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App"), RuleAction::width(0.5)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LatConfigGenerator::toml(settings, LatConfigWriter::inputs(false)));
}
BENCHMARK(BM_RenderRulesOfManyApps)->Arg(10000)->Unit(benchmark::kMillisecond);

// The store's own share of a change: it saves settings.json (an atomic write of its own)
// before anyone hears of the change. Registered before the writer starts observing, which
// can't be undone within the process.
static void BM_StoreChangeAlone(benchmark::State& state)
{
    LatSettingsStore& store = LatSettingsStore::shared();
    store.setSettings(state.range(0) ? latLargeSettings() : LatSettings());
    for (auto _ : state)
        store.update([](LatSettings& s) { s.autoCenter = !s.autoCenter; });
}
BENCHMARK(BM_StoreChangeAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A real change through the store: it saves settings.json, tells the writer, and the writer
// renders and replaces engine.toml, all before the assignment returns.
static void BM_SettingsChangeUntilReplaced(benchmark::State& state)
{
    LatSettingsStore& store = LatSettingsStore::shared();
    store.setSettings(state.range(0) ? latLargeSettings() : LatSettings());
    LatConfigWriter::shared().startObserving();
    for (auto _ : state)
        store.update([](LatSettings& s) { s.autoCenter = !s.autoCenter; });
    if (QFile(LatPaths::engineConfigFile()).size()
        != LatConfigGenerator::toml(store.settings(), LatConfigWriter::inputs(false)).toUtf8().size())
        state.SkipWithError("engine.toml was not replaced");
}
BENCHMARK(BM_SettingsChangeUntilReplaced)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The writer's own share: rendering and replacing the file, without the store's save.
static void BM_ApplyUntilReplaced(benchmark::State& state)
{
    const LatSettings settings = state.range(0) ? latLargeSettings() : LatSettings();
    for (auto _ : state)
        LatConfigWriter::shared().apply(settings);
}
BENCHMARK(BM_ApplyUntilReplaced)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes written atomically with nothing else around them.
static void BM_PlainSaveFileWrite(benchmark::State& state)
{
    LatPaths::ensureDirs();
    const QByteArray bytes
        = LatConfigGenerator::toml(state.range(0) ? latLargeSettings() : LatSettings(), LatConfigWriter::inputs(false))
              .toUtf8();
    const QString path = LatPaths::engineConfigFile();
    for (auto _ : state) {
        if (!plainWrite(path, bytes))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_PlainSaveFileWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

LAT_BENCHMARK_MAIN();
