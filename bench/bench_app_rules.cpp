// What the App Rules page costs with many rules: opening it (built, laid out and painted once)
// and removing one rule that is on screen, scrolled halfway down, both with 1,000 rules. Aims:
// an open under 100 ms, a removal under 20 ms (what the click itself costs, and until the page has been laid out and
// painted again).
#include "Core/Design/LatFonts.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Settings/AppRulesPage.h"
#include "bench_main.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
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
    LatSettings settings;
    for (int i = 0; i < count; ++i)
        settings.appRules.append(ruleNumber(i));
    LatSettingsStore::shared().setSettings(settings);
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
BENCHMARK(BM_AppRulesPageOpen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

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
// the page follows) and then the next frame. The rule is put back, at the end, between two
// rounds.
static void removeRound(benchmark::State& state, bool untilPainted)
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
    for (auto _ : state) {
        const QString id = shownRule(*page);
        if (id.isEmpty()) {
            state.SkipWithError("no row on screen");
            break;
        }
        page->removeRules(id);
        if (untilPainted)
            paintOnce(*page);
        state.PauseTiming();
        if (!untilPainted)
            paintOnce(*page);
        page->addRule(ruleNumber(next++));
        paintOnce(*page);
        dropDeleted();
        state.ResumeTiming();
    }
    if (page->rows().size() != count)
        state.SkipWithError("the page lost track of its rows");
}

static void BM_AppRulesRemoveClick(benchmark::State& state) { removeRound(state, false); }
BENCHMARK(BM_AppRulesRemoveClick)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AppRulesRemoveUntilPainted(benchmark::State& state) { removeRound(state, true); }
BENCHMARK(BM_AppRulesRemoveUntilPainted)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

LAT_BENCHMARK_MAIN();
