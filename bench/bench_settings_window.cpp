// What the settings window costs the user: opening it (built, laid out and painted once) and
// switching to another section (the new page built and painted). A switch should fit in one
// frame (16 ms); the first open should cost no more than 1.3 times a plain Qt window of the
// same size (the menu prepares the window ahead of the click: BM_SettingsWindowOpenPrepared).
// The animated switch (the rise) is measured in CPU time from the click to its last frame: it
// should cost at most twice a switch under reduce motion.
//
// On the offscreen platform by default; LAT_BENCH_PLATFORM=xcb (with DISPLAY set, e.g. an
// Xvfb) measures on X, where the first frame also goes to the server.
#include "Core/App/LatSettingsNavigation.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatWindowRouter.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsWindow.h"
#include "bench_main.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Delivers what is pending (layouts, the expose or the update request), which paints the
// window's dirty region once through its backing store and flushes it, as the first frame on
// screen would.
void firstFrame() { QApplication::processEvents(); }

QWidget* makeSettingsWindow()
{
    QWidget* window = latSettingsWindow().make();
    return window;
}

// A plain Qt window of the settings window's size: a column of labels.
QWidget* makePlainWindow()
{
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    for (int i = 0; i < 12; ++i)
        layout->addWidget(new QLabel(QStringLiteral("A plain label, number %1").arg(i)));
    window->resize(760, 540);
    return window;
}

void open(benchmark::State& state, QWidget* (*make)())
{
    LatFonts::registerFonts();
    long paints = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(make());
        PaintCounter counter(window.get());
        window->show();
        firstFrame();
        state.PauseTiming();
        paints += counter.paints;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["paints"] = double(paints) / double(state.iterations());
}

// Runs the event loop (no busy polling) while `busy` holds, then delivers what is left.
void waitWhile(const std::function<bool()>& busy)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!busy())
            loop.quit();
    });
    poll.start(25);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QApplication::processEvents();
}

} // namespace

static void BM_SettingsWindowOpen(benchmark::State& state) { open(state, makeSettingsWindow); }
BENCHMARK(BM_SettingsWindowOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PlainWindowOpen(benchmark::State& state) { open(state, makePlainWindow); }
BENCHMARK(BM_PlainWindowOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first open of the process, as the first click on the menu's item is: kept pictures of
// texts and surfaces, shared measures and Qt's own caches are still empty. Meaningful only
// run alone, each in a fresh process (--benchmark_filter=...OpenCold/), over several runs.
static void BM_SettingsWindowOpenCold(benchmark::State& state) { open(state, makeSettingsWindow); }
BENCHMARK(BM_SettingsWindowOpenCold)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PlainWindowOpenCold(benchmark::State& state) { open(state, makePlainWindow); }
BENCHMARK(BM_PlainWindowOpenCold)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first open from the menu as the app does it: the menu, once up, had the window prepared
// (made and drawn off screen, untimed here), so the click on "Settings…" shows it. Compare
// with BM_PlainWindowOpenCold, run alone in the same way.
static void BM_SettingsWindowOpenPrepared(benchmark::State& state)
{
    LatFonts::registerFonts();
    auto& router = LatWindowRouter::shared();
    router.registerWindow(latSettingsWindow());
    long paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PaintCounter counter(router.prepare(LatWindowId::settings));
        state.ResumeTiming();
        router.open(LatWindowId::settings);
        firstFrame();
        paints += counter.paints;
    }
    state.counters["paints"] = double(paints) / double(state.iterations());
}
BENCHMARK(BM_SettingsWindowOpenPrepared)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every later open: the app keeps a closed window and shows it again (the plain window alike).
void reopen(benchmark::State& state, QWidget* (*make)())
{
    LatFonts::registerFonts();
    std::unique_ptr<QWidget> window(make());
    window->show();
    firstFrame();
    long paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->close();
        QApplication::processEvents();
        PaintCounter counter(window.get());
        state.ResumeTiming();
        window->show();
        firstFrame();
        paints += counter.paints;
    }
    state.counters["paints"] = double(paints) / double(state.iterations());
}

static void BM_SettingsWindowReopen(benchmark::State& state) { reopen(state, makeSettingsWindow); }
BENCHMARK(BM_SettingsWindowReopen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_PlainWindowReopen(benchmark::State& state) { reopen(state, makePlainWindow); }
BENCHMARK(BM_PlainWindowReopen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A shown settings window, the section a switch goes to (the benchmark's argument, in sidebar
// order) and the one it comes from.
struct SwitchBench
{
    explicit SwitchBench(benchmark::State& state)
        : target(SettingsSection::allCases()[state.range(0)])
        , away(target == SettingsSection::general ? SettingsSection::about : SettingsSection::general)
    {
        LatFonts::registerFonts();
        window.reset(makeSettingsWindow());
        root = static_cast<SettingsRootView*>(window.get());
        window->show();
        firstFrame();
        state.SetLabel(target.rawValue().toStdString());
    }
    // Shows the other section and lets the page it replaced go.
    void leave() const
    {
        LatSettingsNavigation::shared().setSelection(away);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    SettingsSection target;
    SettingsSection away;
    std::unique_ptr<QWidget> window;
    SettingsRootView* root = nullptr;
};

// A switch to one section (the benchmark's argument, in sidebar order), from another one:
// the new page built, laid out and painted once.
static void BM_SettingsPageSwitch(benchmark::State& state)
{
    const SwitchBench bench(state);
    SettingsRootView* root = bench.root;
    const SettingsSection target = bench.target;
    auto& navigation = LatSettingsNavigation::shared();
    long paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.leave();
        state.ResumeTiming();
        // Set from outside the sidebar, so the page is in place at once (no rise to wait for).
        // Until the first frame: the posted layouts and the update request that paints and
        // flushes it (work a page leaves for later, to a timer, comes after the frame).
        navigation.setSelection(target);
        PaintCounter counter(root->page());
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        paints += counter.paints;
        state.ResumeTiming();
    }
    state.counters["paints"] = double(paints) / double(state.iterations());
}
BENCHMARK(BM_SettingsPageSwitch)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A click in the sidebar: process CPU time (every thread) from the click until the page has
// settled. With motion allowed that includes the whole rise (its frames come at the display's
// rate over 0.5 s); run with LAT_REDUCE_MOTION=1 it is the switch alone, which the rise may
// cost at most twice.
static void BM_SettingsPageClick(benchmark::State& state)
{
    const SwitchBench bench(state);
    SettingsRootView* root = bench.root;
    const SettingsSection target = bench.target;
    for (auto _ : state) {
        bench.leave();
        const double start = latCpuSeconds();
        emit root->sidebar()->onSelect(target);
        waitWhile([root] { return root->isAnimating(); });
        state.SetIterationTime(latCpuSeconds() - start);
    }
}
BENCHMARK(BM_SettingsPageClick)
    ->DenseRange(0, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(1);

// The same switch in plain Qt, for scale: a window with a sidebar-wide gap and a page area
// whose page (a column of labels) is made anew at each switch. With motion (the benchmark's
// argument 1) the new page rises 10 pixels and fades in over the same 0.5 s curve the way Qt
// offers, an opacity effect; without (0) it is in place at once. Process CPU time from the
// switch until the page has settled, as in the click above.
static void BM_PlainPageSwitch(benchmark::State& state)
{
    LatFonts::registerFonts();
    const bool animated = state.range(0) != 0;
    QWidget window;
    window.resize(760, 540);
    QWidget area(&window);
    area.setGeometry(SettingsRootView::sidebarWidth + 1, 0, 760 - SettingsRootView::sidebarWidth - 1, 540);
    window.show();
    firstFrame();
    std::unique_ptr<QWidget> page;
    for (auto _ : state) {
        page.reset();
        QApplication::processEvents();
        const double start = latCpuSeconds();
        page = std::make_unique<QWidget>(&area);
        auto* layout = new QVBoxLayout(page.get());
        for (int i = 0; i < 12; ++i)
            layout->addWidget(new QLabel(QStringLiteral("A plain label, number %1").arg(i)));
        page->setGeometry(area.rect());
        QVariantAnimation rise;
        if (animated) {
            auto* effect = new QGraphicsOpacityEffect(page.get());
            effect->setOpacity(0);
            page->setGraphicsEffect(effect);
            LatTheme::ease().applyTo(rise);
            rise.setStartValue(0.0);
            rise.setEndValue(1.0);
            QObject::connect(&rise, &QVariantAnimation::valueChanged, page.get(), [&, effect](const QVariant& v) {
                const qreal t = v.toReal();
                effect->setOpacity(t);
                page->move(0, qRound(SettingsRootView::riseDistance * (1 - t)));
            });
            QObject::connect(&rise, &QVariantAnimation::finished, page.get(),
                             [&] { page->setGraphicsEffect(nullptr); });
            rise.start();
        }
        page->show();
        waitWhile([&rise] { return rise.state() == QAbstractAnimation::Running; });
        state.SetIterationTime(latCpuSeconds() - start);
    }
    state.SetLabel(animated ? "rise" : "at once");
}
BENCHMARK(BM_PlainPageSwitch)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(1);

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("LAT_BENCH_PLATFORM");
    return latBenchmarkMain(argc, argv, platform.isEmpty() ? QByteArray("offscreen") : platform);
}
