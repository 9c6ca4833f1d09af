// What the onboarding's strip illustration costs to paint: six detailed tiles at 680 x 240,
// the page area of the onboarding window (aim: under 2 ms). Three cases: the first paint of a
// new strip (every tile picture made), a frame while the row glides (the tile pictures reused,
// the picture drawn afresh) and a repaint at rest (the kept picture copied).
#include "Core/Design/LatFonts.h"
#include "Onboarding/StripIllustration.h"
#include "bench_main.h"

#include <QApplication>
#include <QImage>
#include <memory>

namespace {

// A strip of six detailed windows, the third focused; shown (so the first showing has placed
// the scroll) or only laid out (never painted: its first paint is still to come).
std::unique_ptr<StripIllustration> makeStrip(bool show)
{
    StripIllustration::Params params;
    params.windows = {{0, 0.5, 0}, {1, 0.66, 1}, {2, 0.5, 2}, {3, 0.33, 3}, {4, 0.5, 4}, {5, 0.66, 5}};
    params.focusedIndex = 2;
    params.padding = 6;
    params.viewportRatio = 0.62;
    params.detailed = true;
    params.showsViewport = true;
    auto strip = std::make_unique<StripIllustration>(params);
    strip->resize(680, 240);
    if (show) {
        strip->show();
        QApplication::processEvents();
    }
    return strip;
}

QImage canvas(const QWidget& widget)
{
    QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    return image;
}

} // namespace

static void BM_StripIllustrationFirstPaint(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state) {
        state.PauseTiming();
        auto strip = makeStrip(false);
        QImage image = canvas(*strip);
        state.ResumeTiming();
        strip->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        strip.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StripIllustrationFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The scroll glides over a very long motion, so every paint is a frame of a moving picture.
static void BM_StripIllustrationGlidingPaint(benchmark::State& state)
{
    LatFonts::registerFonts();
    auto strip = makeStrip(true);
    static const LatMotion slow{QEasingCurve(QEasingCurve::Linear), 3600 * 1000};
    strip->setAnimation(&slow);
    strip->setFocusedIndex(5);
    QImage image = canvas(*strip);
    strip->render(&image);
    for (auto _ : state) {
        strip->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!strip->isAnimating())
        state.SkipWithError("the glide ended");
}
BENCHMARK(BM_StripIllustrationGlidingPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_StripIllustrationRestingPaint(benchmark::State& state)
{
    LatFonts::registerFonts();
    auto strip = makeStrip(true);
    QImage image = canvas(*strip);
    strip->render(&image);
    for (auto _ : state) {
        strip->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StripIllustrationRestingPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

LAT_BENCHMARK_MAIN();
