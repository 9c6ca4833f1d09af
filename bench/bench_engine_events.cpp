// How fast the engine's event stream goes through the controller: a stream recorded from the
// stand-in engine, split into lines, parsed and applied, side by side with bare JSON parsing
// of the same lines.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineProcess.h"
#include "bench_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

using namespace std::chrono_literals;

namespace {

// Drives a real stand-in engine through workspace and focus changes and keeps what its
// subscriber printed.
QByteArray recordStandInStream()
{
    LatPaths::ensureDirs();
    QFile config(LatPaths::engineConfigFile());
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        config.write("[options]\ndefault_workspaces = 4\n");
    config.close();

    const QString executable = *EngineController::locateEngine();
    QProcess engine, subscriber;
    LatEngineProcess::configure(engine, executable, {"launch"});
    engine.start();
    engine.waitForStarted();
    QThread::msleep(300);
    LatEngineProcess::configure(subscriber, executable, {"subscribe", "--json"});
    subscriber.start();
    subscriber.waitForStarted();
    QThread::msleep(300);

    const QStringList apps[] = {{"Terminal", "org.gnome.Terminal"},
                                {"Files", "org.gnome.Nautilus"},
                                {"Firefox", "org.mozilla.firefox"},
                                {"Text Editor", "org.gnome.TextEditor"}};
    for (int i = 0; i < 40; ++i) {
        if (i % 2 == 0)
            EngineController::runAndWait(executable,
                                         {"send-cmd", "window", "virtualnum", QString::number(i / 2 % 4 + 1)}, 5s);
        else
            EngineController::runAndWait(executable, QStringList{"send-cmd", "app", "focus"} + apps[i / 2 % 4], 5s);
    }
    EngineController::runAndWait(executable, {"send-cmd", "quit"}, 5s);
    engine.waitForFinished(5000);
    subscriber.waitForFinished(5000);
    return subscriber.readAllStandardOutput();
}

struct Stream
{
    QList<QByteArray> lines; // one event each, without the line feed
    QList<QByteArray> reads; // the same bytes as pipe reads of up to 4096 bytes
};

const Stream& stream()
{
    static const Stream s = [] {
        const QByteArray recorded = recordStandInStream();
        QList<QByteArray> recordedLines = recorded.split('\n');
        recordedLines.removeAll(QByteArray());
        Stream out;
        QByteArray all;
        while (out.lines.size() < 20000) {
            for (const QByteArray& line : recordedLines) {
                out.lines.append(line);
                all += line + '\n';
            }
        }
        for (qsizetype at = 0; at < all.size(); at += 4096)
            out.reads.append(all.mid(at, 4096));
        return out;
    }();
    return s;
}

} // namespace

static void BM_EventStreamThroughController(benchmark::State& state)
{
    const Stream& s = stream();
    EngineController engine;
    for (auto _ : state) {
        for (const QByteArray& read : s.reads)
            engine.subscriberReceived(read);
    }
    state.SetItemsProcessed(state.iterations() * s.lines.size());
    state.counters["events"] = double(s.lines.size());
}
BENCHMARK(BM_EventStreamThroughController)->Unit(benchmark::kMillisecond);

static void BM_BareJsonParseOfTheSameLines(benchmark::State& state)
{
    const Stream& s = stream();
    for (auto _ : state) {
        for (const QByteArray& line : s.lines)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(line));
    }
    state.SetItemsProcessed(state.iterations() * s.lines.size());
}
BENCHMARK(BM_BareJsonParseOfTheSameLines)->Unit(benchmark::kMillisecond);

LAT_BENCHMARK_MAIN();
