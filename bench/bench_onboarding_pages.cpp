// What the onboarding's animated pages cost while they sit on screen: the onboarding window on
// the Welcome, How it works, Style or Done page, shown on a real X display (run under Xvfb: a
// software-rendered display), its entrances settled, then 10 s of its loop: process CPU time
// over wall time, the paints and the painted area a second. Beside each page, a plain Qt
// widget drawing the same motion (a row of rounded tiles sliding once per step of the page's
// ticker, over the page's moving area) is the floor the page is held against (aim: at most
// 1.5 times it, and at most 5 % of one core).
//
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bin/bench_onboarding_pages
//     LAT_REDUCE_MOTION=1 xvfb-run -a … build/bin/bench_onboarding_pages --benchmark_filter=Page
//
// Under reduce motion the pages should cost next to nothing.
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingView.h"
#include "bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int settleMs = 3000;
constexpr int measureMs = 10000;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paints that reach widgets of `root`'s window, the area they cover, and every
// timer event in the process (wake-ups of the GUI thread).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintCounter() override
    {
        qApp->removeEventFilter(this);
        // LAT_BENCH_PAINTS=1: which classes paint how much, to see where a page's time goes.
        if (qEnvironmentVariableIsEmpty("LAT_BENCH_PAINTS"))
            return;
        QList<std::pair<double, QByteArray>> rows;
        for (auto it = m_byClass.cbegin(); it != m_byClass.cend(); ++it)
            rows.append({it.value().second, it.key() + " paints " + QByteArray::number(it.value().first)});
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [area, what] : rows)
            std::fprintf(stderr, "  %10.0f px  %s\n", area, what.constData());
    }
    long paints = 0;
    double area = 0;
    long timers = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++timers;
        } else if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == m_root) {
                ++paints;
                double pixels = 0;
                for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                    pixels += double(r.width()) * r.height();
                area += pixels;
                auto& entry = m_byClass[QByteArray(widget->metaObject()->className())];
                entry.first += 1;
                entry.second += pixels;
            }
        }
        return false;
    }

private:
    QWidget* m_root;
    QHash<QByteArray, std::pair<long, double>> m_byClass;
};

// Shows `window`, lets its entrances settle, then measures 10 s of it.
void measure(benchmark::State& state, QWidget& window)
{
    window.show();
    if (!window.windowHandle() || qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    runFor(settleMs);
    for (auto _ : state) {
        PaintCounter counter(&window);
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = latCpuSeconds();
        runFor(measureMs);
        const double cpu = latCpuSeconds() - cpu0;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["cpu_pct"] = 100.0 * cpu / seconds;
        state.counters["paints_per_s"] = double(counter.paints) / seconds;
        state.counters["kpx_per_s"] = counter.area / 1000.0 / seconds;
        state.counters["timers_per_s"] = double(counter.timers) / seconds;
    }
    window.close();
}

void page(benchmark::State& state, OnboardingPage which)
{
    LatFonts::registerFonts();
    OnboardingView view(which);
    view.setWindowTitle(QStringLiteral("bench"));
    measure(state, view);
}

// The floor: a plain widget as large as the page's moving area, with `count` rounded tiles
// that slide by one tile on every step, over a plain ease of `slideMs`.
class PlainMotion : public QWidget
{
public:
    PlainMotion(QSize size, int stepMs, int slideMs)
    {
        setFixedSize(size);
        m_animation.setDuration(slideMs);
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_offset = m_from + (m_to - m_from) * v.toReal();
            update();
        });
        m_timer.setInterval(stepMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_from = m_offset;
            m_to = m_to > 2 ? 0 : m_to + 1;
            m_animation.start();
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0x1c, 0x1c, 0x1e));
        const qreal w = width() / 3.0;
        for (int i = 0; i < 6; ++i) {
            QRectF tile(8 + (i - m_offset) * w, 8, w - 16, height() - 16);
            QPainterPath path;
            path.addRoundedRect(tile, 7, 7);
            p.fillPath(path, QColor::fromRgb(StripIllustration_tint(i)));
            p.setPen(QPen(QColor(255, 255, 255, 26), 1));
            p.drawPath(path);
        }
    }

private:
    static QRgb StripIllustration_tint(int i)
    {
        static constexpr QRgb tints[]{0x4A8FE0, 0xE07A4A, 0x6FBF8A, 0xD9B45A, 0xB58AD6, 0x5CB8C2};
        return tints[i % 6];
    }
    QVariantAnimation m_animation;
    QTimer m_timer;
    qreal m_offset = 0, m_from = 0, m_to = 0;
};

// A plain pinging dot: a 6-point dot whose ring grows to 2.2 times and fades over 1.6 s, again
// and again (the Welcome panel's status line).
class PlainPing : public QWidget
{
public:
    PlainPing()
    {
        setFixedSize(16, 16);
        m_animation.setDuration(1600);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setLoopCount(-1);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        m_animation.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x28, 0xc8, 0x40, int(255 * 0.7 * (1 - m_t))));
        const qreal r = 3 * (1 + 1.2 * m_t);
        p.drawEllipse(c, r, r);
        p.setBrush(QColor(0x28, 0xc8, 0x40));
        p.drawEllipse(c, 3, 3);
    }

private:
    QVariantAnimation m_animation;
    qreal m_t = 0;
};

void plain(benchmark::State& state, QSize size, int stepMs, int slideMs, bool ping)
{
    QWidget window;
    window.setFixedSize(720, 520);
    auto* motion = new PlainMotion(size, stepMs, slideMs);
    motion->setParent(&window);
    motion->move(40, 200);
    if (ping) {
        auto* dot = new PlainPing;
        dot->setParent(&window);
        dot->move(54, 420);
    }
    measure(state, window);
}

} // namespace

// The pages in the onboarding window's own view (720 x 520, bars included).
BENCHMARK_CAPTURE(page, Welcome, OnboardingPage::welcome)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(page, HowItWorks, OnboardingPage::howItWorks)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(page, Style, OnboardingPage::style)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(page, Done, OnboardingPage::done)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The floors: each page's moving picture as a plain Qt widget (the Welcome strip 640 x 186
// every 1.9 s with its pinging status dot; How it works' demo 398 x 234 every second; Style's strip 300 x 78 every 1.5
// s; Done's strip 640 x 120 every 1.4 s), slides of 0.7 s.
BENCHMARK_CAPTURE(plain, Welcome, QSize(640, 186), 1900, 700, true)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(plain, HowItWorks, QSize(398, 234), 1000, 700, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(plain, Style, QSize(300, 78), 1500, 700, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(plain, Done, QSize(640, 120), 1400, 700, false)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Unlike the other benchmarks, this one wants the real display: the cost of a frame on X is
// what is measured.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_onboarding_pages: no DISPLAY; run it under xvfb-run\n");
        return latBenchmarkMain(argc, argv);
    }
    return latBenchmarkMain(argc, argv, QByteArrayLiteral("xcb"));
}
