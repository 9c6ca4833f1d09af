// A burst of settings changes as a slider drag or a held arrow key makes them: 100 assignments
// in a row to the store, with everything that listens in the running app attached (the
// configuration writer, the set-up checker). What counts is the time the GUI thread spends
// inside each assignment ("gui_ms_per_change"); "settle_ms" is the time after the burst until
// both files hold the last value and the follow-up set-up check has run (it waits
// LatSetupChecker::settingsChangeCheckDelay after the first change); "writes_per_burst"
// counts the files written (the rest were superseded before they started).
#include "Base/LatFileWriter.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Settings/LatSettingsStore.h"
#include "bench_fixtures.h"
#include "bench_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace {

constexpr int burst = 100;

// Waits until nothing the burst started is still to do: the queued writes have landed and
// the set-up check that follows the changes has run.
void settle()
{
    LatFileWriter::shared().flush();
    while (LatSetupChecker::shared().settingsCheckPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void runBurst(benchmark::State& state, const LatSettings& base)
{
    startLikeTheApp();
    LatSettingsStore& store = LatSettingsStore::shared();
    store.setSettings(base);
    settle();
    const int writesBefore = LatFileWriter::shared().finishedCount();
    double guiNs = 0;
    double settleNs = 0;
    qint64 bursts = 0;
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 inside = 0;
        for (int i = 0; i < burst; ++i) {
            const double value = 0.1 + 0.01 * double((step++) % 190);
            const qint64 before = clock.nsecsElapsed();
            store.update([&](LatSettings& s) { s.swipeSensitivity = value; });
            inside += clock.nsecsElapsed() - before;
            // The event loop turns between the steps of a drag.
            QCoreApplication::processEvents();
        }
        const qint64 settleStart = clock.nsecsElapsed();
        settle();
        settleNs += double(clock.nsecsElapsed() - settleStart);
        guiNs += double(inside);
        state.SetIterationTime(double(inside) / 1e9);
        ++bursts;
    }
    state.counters["writes_per_burst"]
        = double(LatFileWriter::shared().finishedCount() - writesBefore) / double(bursts);
    state.counters["gui_ms_per_change"] = guiNs / double(bursts * burst) / 1e6;
    state.counters["settle_ms"] = settleNs / double(bursts) / 1e6;
}

} // namespace

static void BM_SettingsBurstDefaults(benchmark::State& state) { runBurst(state, LatSettings()); }
BENCHMARK(BM_SettingsBurstDefaults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SettingsBurstLarge(benchmark::State& state) { runBurst(state, latLargeSettings()); }
BENCHMARK(BM_SettingsBurstLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

LAT_BENCHMARK_MAIN();
