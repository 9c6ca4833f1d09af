// What the settings window costs the user: opening it (built, laid out and painted once) and
// switching to another section (the new page built and painted). A switch should fit in one
// frame (16 ms); the first open should feel instant (well under 60 ms).
#include "Core/Design/LatFonts.h"
#include "Settings/SettingsSection.h"
#include "Settings/SettingsWindow.h"
#include "bench_main.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <memory>

namespace {

// Lays out what is pending and paints the widget once, as the first frame on screen would.
void firstPaint(QWidget& widget)
{
    QApplication::processEvents();
    QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    widget.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

} // namespace

static void BM_SettingsWindowOpen(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(latSettingsWindow().make());
        window->show();
        firstPaint(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsWindowOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SettingsPageSwitch(benchmark::State& state)
{
    LatFonts::registerFonts();
    std::unique_ptr<QWidget> window(latSettingsWindow().make());
    auto* root = static_cast<SettingsRootView*>(window.get());
    window->show();
    firstPaint(*window);
    const auto all = SettingsSection::allCases();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % all.size();
        // Set from outside the sidebar, so the page is in place at once (no rise to wait for).
        LatSettingsNavigation::shared().setSelection(all[next]);
        firstPaint(*root->page());
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsPageSwitch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

LAT_BENCHMARK_MAIN();
