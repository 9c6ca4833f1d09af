// What the Layout page's live preview costs: one paint of the panel at the settings window's
// default page width (aim: under 2 ms), first and repeated, and what it costs while shown and idle between two
// steps of the focus: process CPU time over wall time, and the timer events that reach the
// preview's pieces (the step timer and the live dot's ping); hidden, there must be none.
#include "Core/Design/LatFonts.h"
#include "SettingsWindow/LayoutPreview.h"
#include "SettingsWindow/StripPreview.h"
#include "bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>

namespace {

// The page area of a 760 x 540 settings window is about 555 wide.
constexpr int pageWidth = 555;

std::unique_ptr<QWidget> shownPanel(QWidget** panel)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    *panel = latLayoutPreview();
    layout->addWidget(*panel);
    layout->addStretch();
    window->resize(pageWidth, 260);
    window->show();
    QApplication::processEvents();
    return window;
}

// Counts every timer event in the process (the preview's step timer, the animation driver
// behind the dot's ping and the springs) and the paints of the preview.
class WakeUps : public QObject
{
public:
    explicit WakeUps(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~WakeUps() override { qApp->removeEventFilter(this); }
    long timers = 0;
    long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++timers;
        else if (event->type() == QEvent::Paint && watched == m_root)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_root;
};

// Runs the event loop for `ms` of wall time and reports CPU share and wake-ups per second.
void idleFor(benchmark::State& state, QWidget* panel, int ms)
{
    WakeUps wakeUps(panel);
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    const double cpu0 = latCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    loop.exec();
    const double seconds = wall.elapsed() / 1000.0;
    state.counters["cpu_percent"] = (latCpuSeconds() - cpu0) / seconds * 100;
    // Less the one timer that ends the loop.
    state.counters["timer_events_per_s"] = double(wakeUps.timers - 1) / seconds;
    state.counters["paints_per_s"] = double(wakeUps.paints) / seconds;
}

} // namespace

// The first paint of a new panel: every window drawn afresh.
static void BM_LayoutPreviewFirstPaint(benchmark::State& state)
{
    LatFonts::registerFonts();
    for (auto _ : state) {
        state.PauseTiming();
        QWidget* panel = nullptr;
        auto window = shownPanel(&panel);
        QImage image(panel->size() * panel->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(panel->devicePixelRatioF());
        state.ResumeTiming();
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutPreviewFirstPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A repaint as the screen slides: the windows' pictures are reused.
static void BM_LayoutPreviewPaint(benchmark::State& state)
{
    LatFonts::registerFonts();
    QWidget* panel = nullptr;
    auto window = shownPanel(&panel);
    QImage image(panel->size() * panel->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(panel->devicePixelRatioF());
    for (auto _ : state) {
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LayoutPreviewPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame while the focus moves to the next window and the screen follows: each iteration
// draws another moment of the springs, so no picture of the row can be reused as it is.
static void BM_LayoutPreviewStepFrame(benchmark::State& state)
{
    LatFonts::registerFonts();
    QWidget* panel = nullptr;
    auto window = shownPanel(&panel);
    auto* preview = qobject_cast<StripPreview*>(panel);
    if (!preview) {
        state.SkipWithError("the panel is not the preview");
        return;
    }
    preview->advance();
    QList<QVariantAnimation*> springs;
    for (QVariantAnimation* a : preview->findChildren<QVariantAnimation*>())
        if (a->state() == QAbstractAnimation::Running && a->parent() == preview) {
            a->pause();
            springs.append(a);
        }
    QImage image(panel->size() * panel->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(panel->devicePixelRatioF());
    int ms = 0;
    for (auto _ : state) {
        ms = ms % 700 + 16; // 60 frames a second over the spring's moving part
        for (QVariantAnimation* a : springs)
            a->setCurrentTime(ms);
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_LayoutPreviewStepFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Between steps: the dot pings, the step timer waits. 2 s from the show, before the first step.
static void BM_LayoutPreviewIdleShown(benchmark::State& state)
{
    LatFonts::registerFonts();
    QWidget* panel = nullptr;
    auto window = shownPanel(&panel);
    for (auto _ : state)
        idleFor(state, panel, 2000);
}
BENCHMARK(BM_LayoutPreviewIdleShown)->Iterations(1)->Unit(benchmark::kMillisecond);

// Hidden with its window: no wake-ups at all.
static void BM_LayoutPreviewHidden(benchmark::State& state)
{
    LatFonts::registerFonts();
    QWidget* panel = nullptr;
    auto window = shownPanel(&panel);
    window->hide();
    for (auto _ : state)
        idleFor(state, panel, 3000);
}
BENCHMARK(BM_LayoutPreviewHidden)->Iterations(1)->Unit(benchmark::kMillisecond);

LAT_BENCHMARK_MAIN();
