// What the App Rules page costs with many rules. Aims: an open under 100 ms to the first frame,
// whatever the number of rules, with no stall after it; a removal under 20 ms (the click's own
// work, and until the page has been laid out and painted again) and a fade whose frames never
// stall; a change of another setting with the page open costing the page nothing that grows
// with the rules.
//
//   BM_AppRulesPageOpen          the page alone: built, laid out and painted once
//   BM_AppRulesPageOpenSettled   the same and then everything it leaves for later (posted
//                                layouts, deferred deletes, timers) over the next 0.6 s: the
//                                longest stall of that time is `stall_ms`
//   BM_AppRulesClick             a click on App Rules in the settings window's sidebar:
//                                `first_frame_ms` to the first frame, `stall_ms` the longest
//                                stall until 0.6 s after the rise
//   BM_AppRulesRemoveClick / …UntilPainted   one rule removed from the middle, scrolled to
//   BM_AppRulesRemoveFade        the removal's longest stall while the row fades and its room
//                                closes (`stall_ms`)
//   BM_AppRulesOtherSettingChange   a change of another setting (the swipe switch) with the
//                                page open, argument 1, or not, argument 0 (the store's own
//                                work is most of it)
//   BM_AppRulesPageShareOfAChange   the page's own handler of that change (argument 0) or of a
//                                change of one rule (argument 1)
//   BM_AppRulesOneRuleChange     one rule's width chosen in its row, the whole change
//
// On the offscreen platform by default; LAT_BENCH_PLATFORM=xcb (with DISPLAY set, e.g. under
// xvfb-run) measures on X, where a frame also goes to the server.
#include "Core/App/LatSettingsNavigation.h"
#include "Core/Design/LatFonts.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatWindowRouter.h"
#include "SettingsWindow/AppRulesSettingsView.h"
#include "SettingsWindow/SettingsRootView.h"
#include "SettingsWindow/SettingsWindow.h"
#include "bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// The page area of a 760 x 540 settings window.
constexpr int pageWidth = 555;
constexpr int pageHeight = 480;

AppRule ruleNumber(int i)
{
    const QString id = QStringLiteral("org.example.app%1").arg(i);
    const QString name = QStringLiteral("Application %1").arg(i);
    switch (i % 4) {
    case 0: return AppRule(id, name, RuleAction::float_());
    case 1: return AppRule(id, name, RuleAction::width(0.5));
    case 2: return AppRule(id, name, RuleAction::width(0.66), true);
    default: return AppRule(id, name, RuleAction::width(1.0), true, 0.5);
    }
}

void storeRules(int count)
{
    LatSettings settings = LatSettingsStore::shared().settings();
    settings.appRules.clear();
    for (int i = 0; i < count; ++i)
        settings.appRules.append(ruleNumber(i));
    LatSettingsStore::shared().setSettings(settings);
    LatSettingsStore::flushWrites();
}

// Lays out what is pending and paints the widget once, as the next frame on screen would.
void paintOnce(QWidget& widget)
{
    QApplication::processEvents();
    QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    widget.render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs the event loop for `ms` and gives the longest time it was kept from turning: the gap
// between two ticks of a 4 ms timer, less the 4 ms. The frames are the platform's own (the
// backing store paints the shown page at each update request), within the loop.
double longestStall(int ms)
{
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QElapsedTimer since;
    QElapsedTimer total;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, since.nsecsElapsed());
        since.restart();
        if (total.elapsed() >= ms)
            loop.quit();
    });
    since.start();
    total.start();
    tick.start(4);
    loop.exec();
    return std::max(0.0, double(longest) / 1e6 - 4);
}

} // namespace

static void BM_AppRulesPageOpen(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    for (auto _ : state) {
        auto page = std::make_unique<AppRulesSettingsView>();
        page->resize(pageWidth, pageHeight);
        page->show();
        paintOnce(*page);
        state.PauseTiming();
        page.reset();
        dropDeleted();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppRulesPageOpen)->Arg(100)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AppRulesPageOpenSettled(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        auto page = std::make_unique<AppRulesSettingsView>();
        page->resize(pageWidth, pageHeight);
        page->show();
        paintOnce(*page);
        stall = std::max(stall, longestStall(600));
        state.PauseTiming();
        page.reset();
        dropDeleted();
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_AppRulesPageOpenSettled)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on App Rules in the settings window, from General: to the first frame (the posted
// layouts and the paint), then the rise and 0.6 s more, with its longest stall.
static void BM_AppRulesClick(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    auto& navigation = LatSettingsNavigation::shared();
    navigation.setSelection(SettingsSection::general);
    std::unique_ptr<QWidget> window(latSettingsWindow().make());
    auto* root = static_cast<SettingsRootView*>(window.get());
    window->show();
    QApplication::processEvents();
    double firstFrame = 0;
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        emit root->sidebar()->onSelect(SettingsSection::appRules);
        QApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        firstFrame = std::max(firstFrame, ms);
        QElapsedTimer rise;
        rise.start();
        while (root->isAnimating() && rise.elapsed() < 3000)
            stall = std::max(stall, longestStall(50));
        stall = std::max(stall, longestStall(600));
        navigation.setSelection(SettingsSection::general);
        dropDeleted();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["stall_ms"] = stall;
}
BENCHMARK(BM_AppRulesClick)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the event loop until no row of the page is fading out (at most 3 s).
void waitUntilFaded(AppRulesSettingsView& page)
{
    QElapsedTimer clock;
    clock.start();
    const auto leaving = [&] {
        const QList<AppRuleRow*> rows = page.findChildren<AppRuleRow*>();
        return std::any_of(rows.cbegin(), rows.cend(),
                           [](const AppRuleRow* row) { return row->property("latLeaving").toBool(); });
    };
    while (leaving() && clock.elapsed() < 3000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        dropDeleted();
    }
    dropDeleted();
}

// The identifier of a row on screen, about the middle of the viewport.
QString shownRule(AppRulesSettingsView& page)
{
    QList<AppRuleRow*> shown;
    for (AppRuleRow* row : page.rows()) {
        if (row && row->isEnabled() && !row->visibleRegion().isEmpty())
            shown.append(row);
    }
    return shown.isEmpty() ? QString() : shown[shown.size() / 2]->rule().bundleId;
}

// One rule from the middle of the list, scrolled to: the click's own work (the store saves,
// the page follows) and then the next frame, or the fade that follows it. The rule is put back,
// at the end, between two rounds.
enum class RemoveUntil { click, painted, faded };
static void removeRound(benchmark::State& state, RemoveUntil until)
{
    LatFonts::registerFonts();
    const int count = int(state.range(0));
    storeRules(count);
    auto page = std::make_unique<AppRulesSettingsView>();
    page->resize(pageWidth, pageHeight);
    page->show();
    paintOnce(*page);
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    paintOnce(*page);
    int next = count;
    double stall = 0;
    for (auto _ : state) {
        const QString id = shownRule(*page);
        if (id.isEmpty()) {
            state.SkipWithError("no row on screen");
            break;
        }
        page->removeRules(id);
        if (until != RemoveUntil::click)
            paintOnce(*page);
        state.PauseTiming();
        if (until == RemoveUntil::click)
            paintOnce(*page);
        if (until == RemoveUntil::faded)
            stall = std::max(stall, longestStall(900));
        page->addRule(ruleNumber(next++));
        paintOnce(*page);
        // The next round starts from a settled page: the rows that fade out take the rows on
        // screen, one a round, until none is left to click.
        waitUntilFaded(*page);
        state.ResumeTiming();
    }
    if (page->rows().size() != count)
        state.SkipWithError("the page lost track of its rows");
    if (until == RemoveUntil::faded)
        state.counters["stall_ms"] = stall;
}

static void BM_AppRulesRemoveClick(benchmark::State& state) { removeRound(state, RemoveUntil::click); }
BENCHMARK(BM_AppRulesRemoveClick)->Arg(100)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AppRulesRemoveUntilPainted(benchmark::State& state) { removeRound(state, RemoveUntil::painted); }
BENCHMARK(BM_AppRulesRemoveUntilPainted)->Arg(100)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AppRulesRemoveFade(benchmark::State& state) { removeRound(state, RemoveUntil::faded); }
BENCHMARK(BM_AppRulesRemoveFade)->Arg(1000)->Arg(38208)->Unit(benchmark::kMillisecond)->Iterations(3);

// A change of another setting: the GUI thread's time for the assignment and everything that
// follows it at once (the store, the configuration, the page when it is open).
static void BM_AppRulesOtherSettingChange(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    std::unique_ptr<AppRulesSettingsView> page;
    if (state.range(1)) {
        page = std::make_unique<AppRulesSettingsView>();
        page->resize(pageWidth, pageHeight);
        page->show();
        paintOnce(*page);
    }
    auto& store = LatSettingsStore::shared();
    for (auto _ : state) {
        store.update([](LatSettings& s) { s.swipeEnabled = !s.swipeEnabled; });
        state.PauseTiming();
        LatSettingsStore::flushWrites();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppRulesOtherSettingChange)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The page's own share of a change, the page open: the time its handler of settingsChanged
// takes (between a handler connected before the page's and one connected after), for a change
// of another setting (argument 0) or of one rule's width (argument 1).
static void BM_AppRulesPageShareOfAChange(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    auto& store = LatSettingsStore::shared();
    QElapsedTimer clock;
    qint64 share = 0;
    const QMetaObject::Connection before
        = QObject::connect(&store, &LatSettingsStore::settingsChanged, [&] { clock.start(); });
    auto page = std::make_unique<AppRulesSettingsView>();
    const QMetaObject::Connection after
        = QObject::connect(&store, &LatSettingsStore::settingsChanged, [&] { share = clock.nsecsElapsed(); });
    page->resize(pageWidth, pageHeight);
    page->show();
    paintOnce(*page);
    int round = 0;
    for (auto _ : state) {
        if (state.range(1) == 0)
            store.update([](LatSettings& s) { s.swipeEnabled = !s.swipeEnabled; });
        else
            store.update([&](LatSettings& s) { s.appRules[1].action = RuleAction::width(round % 2 ? 0.5 : 1.0); });
        ++round;
        state.SetIterationTime(double(share) / 1e9);
        LatSettingsStore::flushWrites();
        QApplication::processEvents();
    }
    QObject::disconnect(before);
    QObject::disconnect(after);
}
BENCHMARK(BM_AppRulesPageShareOfAChange)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// The same for one rule's width changed from its row, the page open.
static void BM_AppRulesOneRuleChange(benchmark::State& state)
{
    LatFonts::registerFonts();
    storeRules(int(state.range(0)));
    auto page = std::make_unique<AppRulesSettingsView>();
    page->resize(pageWidth, pageHeight);
    page->show();
    paintOnce(*page);
    AppRuleRow* row = page->rowAt(1);
    int choice = 0;
    for (auto _ : state) {
        row->widthPicker()->choose(1 + (choice++ % 3));
        state.PauseTiming();
        LatSettingsStore::flushWrites();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppRulesOneRuleChange)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("LAT_BENCH_PLATFORM");
    return latBenchmarkMain(argc, argv, platform.isEmpty() ? QByteArray("offscreen") : platform);
}
