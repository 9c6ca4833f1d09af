// What the status item and the kit's painting cost: the status-item picture is rebuilt on
// every workspace change, symbols are drawn in every settings row, and fonts are asked for
// by every view.
#include "Brand/LatMenuBarIcon.h"
#include "Core/Design/LatFonts.h"
#include "Kit/LatSymbols.h"
#include "bench_main.h"

#include <QPixmapCache>

static void BM_StatusItemImageWithNumberAndBadge(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state) {
        const LatMenuBarImage img = LatMenuBarIcon::image(7, true);
        benchmark::DoNotOptimize(img.render(2));
    }
}
BENCHMARK(BM_StatusItemImageWithNumberAndBadge);

static void BM_StatusItemTintedForTheTray(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatMenuBarIcon::image(3, false).tinted(Qt::white));
}
BENCHMARK(BM_StatusItemTintedForTheTray);

static void BM_SymbolFirstDraw(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        benchmark::DoNotOptimize(LatSymbols::pixmap("gearshape", 13, QFont::Normal, Qt::black, 2));
    }
}
BENCHMARK(BM_SymbolFirstDraw);

static void BM_SymbolCached(benchmark::State& state)
{
    LatSymbols::pixmap("gearshape", 13, QFont::Normal, Qt::black, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(LatSymbols::pixmap("gearshape", 13, QFont::Normal, Qt::black, 2));
}
BENCHMARK(BM_SymbolCached);

static void BM_FontLookup(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state)
        benchmark::DoNotOptimize(LatFonts::font(QStringLiteral("Geist"), 13, QFont::Medium));
}
BENCHMARK(BM_FontLookup);

LAT_BENCHMARK_MAIN();
