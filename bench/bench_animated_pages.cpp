// What an open settings window costs while its page moves by itself: the General page (the
// engine's status dot pings) and the Layout page (the preview steps every 2.2 s and its dot
// pings), each against a plain Qt widget of the same size drawing the same motion. Process
// CPU time over wall time while the event loop runs (10 s by default, LAT_BENCH_SECONDS to
// change), paints and timer wake-ups per second. Aim: at most 1.5 times the plain widget and
// at most 5 % of one core on a software-rendered display.
//
// Run on X to count the flush to the server: LAT_BENCH_PLATFORM=xcb with DISPLAY set (an Xvfb
// is a software-rendered display). Under LAT_REDUCE_MOTION=1 the pages should cost nearly
// nothing.
#include "Core/App/LatSettingsNavigation.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatStatusDot.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/LayoutPreview.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsWindow.h"
#include "SettingsWindow/StripPreview.h"
#include "bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

int seconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("LAT_BENCH_SECONDS", &ok);
    return ok && s > 0 ? s : 10;
}

// Counts every paint event and timer event in the process.
class Activity : public QObject
{
public:
    Activity() { qApp->installEventFilter(this); }
    ~Activity() override { qApp->removeEventFilter(this); }
    long timers = 0;
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++timers;
        else if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Shows the window, lets it settle for a second, then runs the event loop and reports.
void runShown(benchmark::State& state, QWidget& window)
{
    window.show();
    {
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    for (auto _ : state) {
        Activity activity;
        QEventLoop loop;
        QTimer::singleShot(seconds() * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        const double cpu0 = latCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        loop.exec();
        const double elapsed = double(wall.elapsed()) / 1000;
        const double cpu = latCpuSeconds() - cpu0;
        state.SetIterationTime(cpu);
        state.counters["cpu_percent"] = cpu / elapsed * 100;
        state.counters["paints_per_s"] = double(activity.paints) / elapsed;
        state.counters["timer_events_per_s"] = double(activity.timers - 1) / elapsed;
    }
}

std::unique_ptr<QWidget> settingsWindowAt(SettingsSection section)
{
    LatFonts::registerFonts();
    LatSettingsNavigation::shared().setSelection(section);
    std::unique_ptr<QWidget> window(latSettingsWindow().make());
    return window;
}

// The plain widgets

// A dot that pings: a ring grows from it and fades over 1.6 s, drawn by a small sibling.
class PlainRing : public QWidget
{
public:
    PlainRing(QWidget* parent, QPoint centre, qreal dot) : QWidget(parent), m_dot(dot)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = int(std::ceil(dot * 2.4)) + 2;
        setGeometry(centre.x() - side / 2, centre.y() - side / 2, side, side);
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(1600);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setLoopCount(-1);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        animation->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 160, 80));
        const QPointF c = QRectF(rect()).center();
        const qreal r = m_dot * (1 + 1.4 * m_t) / 2;
        p.setOpacity(0.5 * (1 - m_t));
        p.drawEllipse(c, r, r);
        p.setOpacity(1);
        p.drawEllipse(c, m_dot / 2, m_dot / 2);
    }

private:
    qreal m_dot;
    qreal m_t = 0;
};

class PlainWindow : public QWidget
{
public:
    PlainWindow() { resize(760, 540); }

protected:
    void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), QColor(0xF4EFE6)); }
};

// Six windows in a row on a dark panel, sliding with a spring every 2.2 s.
class PlainStrip : public QWidget
{
public:
    explicit PlainStrip(QWidget* parent) : QWidget(parent)
    {
        setGeometry(225, 150, 515, 232);
        m_slide.setStartValue(0.0);
        m_slide.setEndValue(1.0);
        latSpring<600, 860>().applyTo(m_slide);
        connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_at = m_from + (m_to - m_from) * v.toReal();
            update(strip());
        });
        connect(&m_step, &QTimer::timeout, this, [this] {
            m_from = m_at;
            m_to = m_to > 0.5 ? 0.0 : 1.2;
            m_slide.start();
        });
        m_step.start(2200);
        new PlainRing(this, QPoint(19, 21), 6);
    }

protected:
    QRect strip() const { return QRect(0, 32, width(), height() - 46); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1C1A17));
        p.drawRoundedRect(QRectF(rect()), 18, 18);
        p.setPen(QColor(0x8A857C));
        p.drawText(QRectF(30, 14, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ROW PREVIEW"));
        const QRectF screen(width() * 0.22, 50, 288, 160);
        p.setClipRect(screen);
        const qreal widths[] = {0.5, 0.5, 0.33, 0.5, 0.66, 0.5};
        qreal x = screen.left() - m_at * screen.width();
        for (const qreal w : widths) {
            const QRectF r(x + 3, screen.top() + 6, w * screen.width() - 6, screen.height() - 12);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3A3631));
            p.drawRoundedRect(r, 6, 6);
            p.setBrush(QColor(0x4A453F));
            p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 12), 6, 6);
            x += w * screen.width();
        }
    }

private:
    QVariantAnimation m_slide;
    QTimer m_step;
    qreal m_from = 0, m_to = 0, m_at = 0;
};

} // namespace

static void BM_GeneralPageRunningEngine(benchmark::State& state)
{
    auto window = settingsWindowAt(SettingsSection::general);
    auto* page = static_cast<SettingsRootView*>(window.get())->page();
    if (auto* pill = page->findChild<EngineStatusPill*>())
        pill->setState(EngineController::State::running());
    runShown(state, *window);
}
BENCHMARK(BM_GeneralPageRunningEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PlainPingingDot(benchmark::State& state)
{
    PlainWindow window;
    new PlainRing(&window, QPoint(560, 300), 7);
    runShown(state, window);
}
BENCHMARK(BM_PlainPingingDot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_LayoutPage(benchmark::State& state)
{
    auto window = settingsWindowAt(SettingsSection::layout);
    runShown(state, *window);
}
BENCHMARK(BM_LayoutPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PlainSlidingStrip(benchmark::State& state)
{
    PlainWindow window;
    new PlainStrip(&window);
    runShown(state, window);
}
BENCHMARK(BM_PlainSlidingStrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the strip's motion on the Layout page as the settings window shows it: the
// strip asked to repaint (as each frame of a step does) until that frame is on screen. Process
// CPU time per frame; the preview's own timers are stopped so only these frames are counted.
static void BM_LayoutPageStripFrame(benchmark::State& state)
{
    auto window = settingsWindowAt(SettingsSection::layout);
    window->show();
    QApplication::processEvents();
    auto* preview = window->findChild<StripPreview*>();
    if (!preview) {
        state.SkipWithError("no preview on the Layout page");
        return;
    }
    preview->setStepInterval(24 * 3600 * 1000);
    if (preview->dot())
        preview->dot()->setPings(false);
    QApplication::processEvents();
    auto settings = preview->settings();
    settings.animation = LatSettings::AnimationSpeed::off; // a step is one frame, at once
    preview->setSettings(settings);
    QApplication::processEvents();
    double cpu = 0;
    for (auto _ : state) {
        const double start = latCpuSeconds();
        preview->advance();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        cpu += latCpuSeconds() - start;
        state.SetIterationTime(latCpuSeconds() - start);
    }
}
BENCHMARK(BM_LayoutPageStripFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("LAT_BENCH_PLATFORM");
    return latBenchmarkMain(argc, argv, platform.isEmpty() ? QByteArray("offscreen") : platform);
}
