// How long it takes from the engine's death (SIGKILL) until the controller has handled its
// exit: the state has left running, the message is built and the restart is scheduled.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineProcess.h"
#include "bench_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

static void BM_EngineDeathToExitHandled(benchmark::State& state)
{
    LatPaths::ensureDirs();
    EngineController engine;
    for (auto _ : state) {
        engine.start();
        if (!engine.isRunning()) {
            state.SkipWithError("the engine did not start");
            break;
        }
        // Let it get past exec and write its first lines; not timed.
        QThread::msleep(100);
        QCoreApplication::processEvents();
        const auto pid = engine.enginePID();

        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(*pid), SIGKILL);
        while (engine.isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        engine.stop(); // cancels the restart it scheduled
    }
    engine.stopForTermination();
}
BENCHMARK(BM_EngineDeathToExitHandled)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(40)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The same death seen by a bare QProcess, for comparison: what the system and Qt take
// before any of the controller's work.
static void BM_BareQProcessDeathToFinished(benchmark::State& state)
{
    LatPaths::ensureDirs();
    const QString executable = *EngineController::locateEngine();
    for (auto _ : state) {
        QProcess engine;
        LatEngineProcess::configure(engine, executable, {"launch"});
        bool finished = false;
        QObject::connect(&engine, &QProcess::finished, [&] { finished = true; });
        engine.start();
        engine.waitForStarted();
        QThread::msleep(100);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(engine.processId()), SIGKILL);
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BareQProcessDeathToFinished)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(40)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

LAT_BENCHMARK_MAIN();
