// A focus flood from the engine: 30,000 "window_focused" events, each naming a bundle
// identifier no running application has and no name, read from the subscriber in pipe-sized
// pieces. The name lookup lists the running applications (/proc and the desktop entries of
// this machine); a flood must not cost a listing per event. Reported as process CPU time.
#include "Core/Engine/EngineController.h"
#include "bench_main.h"

namespace {

constexpr int floodSize = 30000;

// The flood as the subscriber's reads of up to 4096 bytes; `round` makes the identifiers
// new for each run.
QList<QByteArray> flood(int round)
{
    QByteArray all;
    for (int i = 0; i < floodSize; ++i)
        all += QByteArrayLiteral(
                   R"({"event":"window_focused","virtual_workspace_number":1,"app_name":"","bundle_id":"org.example.flood)")
               + QByteArray::number(round) + '.' + QByteArray::number(i) + "\"}\n";
    QList<QByteArray> reads;
    for (qsizetype at = 0; at < all.size(); at += 4096)
        reads.append(all.mid(at, 4096));
    return reads;
}

} // namespace

static void BM_FocusFloodOfNewBundleIds(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QByteArray> reads = flood(round++);
        EngineController engine;
        state.ResumeTiming();
        const double start = latCpuSeconds();
        for (const QByteArray& read : reads)
            engine.subscriberReceived(read);
        state.SetIterationTime(latCpuSeconds() - start);
    }
    state.counters["events"] = floodSize;
}
BENCHMARK(BM_FocusFloodOfNewBundleIds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

LAT_BENCHMARK_MAIN();
