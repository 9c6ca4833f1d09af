// What one frame of an onboarding entrance costs: a page block of texts drawn through the
// rise-in effect half-way through its motion, in the onboarding window's size (aim: under
// 2 ms, so entrances keep 60 frames a second on a software-rendered display), beside the same
// block drawn without the effect.
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "bench_main.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <memory>

namespace {

struct Page
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* block = nullptr;

    Page()
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(40, 30, 40, 30);
        layout->addWidget(new OnboardingHeader(OnboardingPage::welcome, "Windows in a row, not a pile",
                                               QString("Every window opens beside the last one."), 34));
        block = new QWidget;
        auto* blockLayout = new QVBoxLayout(block);
        for (int i = 0; i < 4; ++i)
            blockLayout->addWidget(
                new LatLabel(QStringLiteral("A line of the page's block of text, number %1").arg(i + 1),
                             LatTheme::sans(14, QFont::Normal), LatTheme::ink));
        latCard(block, 14);
        layout->addWidget(block);
        layout->addStretch();
        latWindowBackground(window.get());
        window->resize(720, 520);
        window->show();
        QApplication::processEvents();
    }
};

void paintFrames(benchmark::State& state, QWidget& window)
{
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

static void BM_RiseInFrame(benchmark::State& state)
{
    Page page;
    auto* effect = new OnboardingRiseEffect(12, 0.96, page.block);
    page.block->setGraphicsEffect(effect);
    effect->setProgress(0.5);
    paintFrames(state, *page.window);
}
BENCHMARK(BM_RiseInFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SettledFrame(benchmark::State& state)
{
    Page page;
    paintFrames(state, *page.window);
}
BENCHMARK(BM_SettledFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

LAT_BENCHMARK_MAIN();
