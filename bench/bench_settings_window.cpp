// What the settings window costs the user: opening it (built, laid out and painted once) and
// switching to another section (the new page built and painted). A switch should fit in one
// frame (16 ms); the first open should feel instant (well under 60 ms).
#include "Core/App/LatSettingsNavigation.h"
#include "Core/Design/LatFonts.h"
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

// A switch to one section (the benchmark's argument, in sidebar order), from another one.
static void BM_SettingsPageSwitch(benchmark::State& state)
{
    LatFonts::registerFonts();
    std::unique_ptr<QWidget> window(latSettingsWindow().make());
    auto* root = static_cast<SettingsRootView*>(window.get());
    window->show();
    firstPaint(*window);
    const auto all = SettingsSection::allCases();
    const SettingsSection target = all[state.range(0)];
    const SettingsSection away = target == SettingsSection::general ? SettingsSection::about : SettingsSection::general;
    state.SetLabel(target.rawValue().toStdString());
    auto& navigation = LatSettingsNavigation::shared();
    for (auto _ : state) {
        state.PauseTiming();
        navigation.setSelection(away);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        // Set from outside the sidebar, so the page is in place at once (no rise to wait for).
        navigation.setSelection(target);
        firstPaint(*root->page());
    }
}
BENCHMARK(BM_SettingsPageSwitch)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

LAT_BENCHMARK_MAIN();
