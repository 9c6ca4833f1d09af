// How long reading and writing settings.json takes for a heavily customised user: 50 app rules
// and an override for every one of the 21 actions. The store saves at every change, so a
// slider that assigns many values in a row pays the save each time.
#include "Core/LatPaths.h"
#include "Core/LatSettings.h"
#include "Core/LatShortcuts.h"
#include "bench_main.h"

namespace {

LatSettings heavySettings()
{
    LatSettings s;
    s.layout = LatSettings::LayoutMode::canvas;
    s.highlight = LatSettings::ActiveHighlight::border;
    s.highlightWidthPoints = 2.5;
    s.screenEdgeInsets = ScreenEdges{10, 20, 30, 40};
    for (int i = 0; i < 50; ++i) {
        const QString id = QStringLiteral("org.example.app%1").arg(i);
        const QString name = QStringLiteral("Application %1").arg(i);
        if (i % 3 == 0)
            s.appRules.append(AppRule(id, name, RuleAction::float_()));
        else
            s.appRules.append(AppRule(id, name, RuleAction::width(0.25 + (i % 7) * 0.1), i % 2 == 0, 0.5));
    }
    for (const LatShortcutAction& action : LatShortcuts::actions()) {
        QList<LatKeyCombo> combos = action.defaultCombos(LatSettings::ModKey::cmdAlt);
        combos.append(LatKeyCombo{true, false, false, action.shift, action.keys.front()});
        LatShortcuts::set(combos, action.id, s);
    }
    return s;
}

} // namespace

static void BM_SaveSettings(benchmark::State& state)
{
    const LatSettings settings = heavySettings();
    for (auto _ : state)
        settings.save();
    state.counters["bytes"] = double(settings.encode()->size());
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

static void BM_LoadSettings(benchmark::State& state)
{
    const LatSettings settings = heavySettings();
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
    const LatSettings settings = heavySettings();
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.encode());
}
BENCHMARK(BM_EncodeSettings)->Unit(benchmark::kMicrosecond);

static void BM_DecodeSettings(benchmark::State& state)
{
    const QByteArray json = *heavySettings().encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatSettings::decode(json));
}
BENCHMARK(BM_DecodeSettings)->Unit(benchmark::kMicrosecond);

LAT_BENCHMARK_MAIN();
