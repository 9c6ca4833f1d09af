#include "Core/Engine/EngineController.h"
#include "Base/LatFileWriter.h"
#include "Base/LatSharedInstance.h"

#include "Core/App/LatPaths.h"
#include "Core/Engine/LatEngineOutputLog.h"
#include "Core/Engine/LatEngineProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QThread>

#include <chrono>
#include <csignal>
#include <unistd.h>

using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcEngine, "lattimo.engine", QtInfoMsg)

namespace {

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Entry points are GUI-thread only; process signals and timers are delivered there too.
void assertMainThread([[maybe_unused]] const QObject* object)
{
    Q_ASSERT(QThread::currentThread() == object->thread());
}

} // namespace

EngineController& EngineController::shared()
{
    // In the application never destroyed: it lives as long as the process, and its teardown
    // must stop nothing.
    return LatSharedInstance<EngineController>::get([] { return new EngineController; });
}

EngineController::EngineController(QObject* parent) : QObject(parent), m_clock(steadyMilliseconds)
{
    m_restartWork.setSingleShot(true);
    connect(&m_restartWork, &QTimer::timeout, this, [this] {
        // A restart keeps the count: it spawns rather than starts.
        if (!m_stopping && !m_process)
            spawn();
    });
    m_subscriberWork.setSingleShot(true);
    connect(&m_subscriberWork, &QTimer::timeout, this, &EngineController::startSubscriber);

    // The application's will-terminate: stop again, which finds nothing to do after a quit.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &EngineController::stopForTermination);
}

EngineController::~EngineController()
{
    // Only test instances are ever destroyed; they must not leave processes behind.
    for (QProcess* process : {m_process, m_subscriber}) {
        if (!process)
            continue;
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            if (process == m_process)
                LatEngineProcess::signalGroup(*process, SIGKILL); // with what it started
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

std::optional<qint64> EngineController::enginePID() const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return std::nullopt;
    return m_process->processId();
}

void EngineController::setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

void EngineController::setState(const State& state)
{
    if (m_state == state)
        return;
    m_state = state;
    switch (state.kind) {
    case StateKind::running: qCInfo(lcEngine) << "running, pid" << enginePID().value_or(-1); break;
    case StateKind::stopped: qCInfo(lcEngine) << "stopped"; break;
    case StateKind::crashed: qCWarning(lcEngine).noquote() << "crashed:" << state.message; break;
    }
    emit stateChanged();
}

// ---- finding the engine and its environment ----

std::optional<QString> EngineController::locateEngine()
{
    // A file, not just anything with an execute bit: a folder can't be launched.
    auto isExecutableFile = [](const QString& path) {
        return QFileInfo(path).isFile() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
    };
    QString path = qEnvironmentVariable("LAT_ENGINE_PATH");
    if (!path.isEmpty()) {
        if (path == QLatin1String("~"))
            path = QDir::homePath();
        else if (path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        if (isExecutableFile(path))
            return path;
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/lat-engine");
    if (isExecutableFile(beside))
        return beside;
    return std::nullopt;
}

QProcessEnvironment EngineController::engineEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PANERU_CONFIG"), LatPaths::engineConfigFile());
    env.insert(QStringLiteral("XDG_STATE_HOME"), LatPaths::engineStateDir());
    env.insert(QStringLiteral("LAT_EMBEDDED"), QStringLiteral("1"));
    return env;
}

// ---- launching and exits ----

void EngineController::start()
{
    assertMainThread(this);
    if (m_stopping && m_process) {
        m_startAfterStop = true;
        return;
    }
    if (m_process)
        return;
    m_stopping = false;
    m_restartAttempts = 0;
    cancelRestart();
    spawn();
}

void EngineController::spawn()
{
    const auto executable = locateEngine();
    if (!executable) {
        setState(State::crashed(QStringLiteral("Engine binary not found")));
        return;
    }
    LatPaths::ensureDirs();
    // The engine keeps its socket in the state folder: with something else under that name it
    // could only fail, four times over, with a socket error that says nothing of the cause.
    if (const QFileInfo state(LatPaths::engineStateDir()); state.exists() && !state.isDir()) {
        const QString what = state.isFile() ? QStringLiteral("a file") : QStringLiteral("something else");
        setState(State::crashed(QStringLiteral("%1 is %2, not a folder").arg(state.filePath(), what)));
        return;
    }
    // The engine reads engine.toml as it starts, so it starts once the background writer has
    // committed every write queued so far (the start-up's own write, the last change): the
    // launch follows the writer instead of the GUI thread waiting for the disk. Whatever
    // stops the engine meanwhile (stop(), the quit) leaves it unstarted.
    if (!LatFileWriter::shared().isIdle()) {
        if (!m_waitingForConfig) {
            m_waitingForConfig = true;
            LatFileWriter::shared().whenWritten(this, [this] {
                m_waitingForConfig = false;
                if (!m_stopping && !m_process)
                    spawn();
            });
        }
        return;
    }

    auto* process = new QProcess(this);
    LatEngineProcess::configure(*process, *executable, {QStringLiteral("launch")});
    // The output goes through a pipe to the log's own thread, which keeps the file to its
    // limit; without a log it goes where the app's own goes. Either way Qt makes no pipe of
    // its own for it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    int output = -1;
    if (auto log = openLog()) {
        if (!m_outputLog)
            m_outputLog = std::make_unique<LatEngineOutputLog>();
        output = m_outputLog->beginRun(std::move(log));
    }
    if (output >= 0) {
        process->setChildProcessModifier([modifier = process->childProcessModifier(), output] {
            if (modifier)
                modifier();
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        });
    } else {
        m_outputLog.reset(); // nothing of an earlier run is this run's
    }
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus exitStatus) {
        engineFinished(process, exitCode, exitStatus);
    });

    process->start();
    const bool started = process->waitForStarted();
    // The child has its own copy; the pipe ends when the engine and whatever it started are gone.
    if (output >= 0)
        ::close(output);
    if (!started) {
        const QString why = process->errorString();
        delete process; // never ran, so nothing to wait for
        m_process = nullptr;
        handleCrash(QStringLiteral("Failed to launch engine: ") + why);
        return;
    }
    LatEngineProcess::noteGroup(*process);
    LatEngineProcess::guardGroup(*process);
    m_process = process;
    m_launchTime = m_clock();
    setState(State::running());
    scheduleSubscriber(subscriberDelayAfterLaunch);
}

void EngineController::engineFinished(QProcess* process, int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!m_process || process != m_process)
        return;
    m_process = nullptr;
    // Whatever the engine started goes with it, however it ended.
    LatEngineProcess::signalGroup(*process, SIGTERM);
    process->deleteLater();
    stopSubscriber();

    if (m_stopping) {
        m_stopping = false;
        setState(State::stopped());
        if (m_startAfterStop) {
            m_startAfterStop = false;
            start();
        }
        return;
    }

    if (m_launchTime && std::chrono::milliseconds(m_clock() - *m_launchTime) >= healthyRun)
        m_restartAttempts = 0;
    QString message = QStringLiteral("Engine exited with ")
                      + (exitStatus == QProcess::CrashExit ? QStringLiteral("signal ") : QStringLiteral("status "))
                      + QString::number(exitCode);
    // The engine's last words may still be in the pipe.
    if (const auto line = lastEngineError(m_outputLog ? m_outputLog->settle() : 0))
        message += QStringLiteral(": ") + *line;
    handleCrash(message);
}

void EngineController::handleCrash(const QString& message)
{
    if (m_restartAttempts > 2) {
        setState(State::crashed(message));
        return;
    }
    const std::chrono::seconds delay = restartBackoff[size_t(m_restartAttempts)];
    ++m_restartAttempts;
    qCWarning(lcEngine).noquote() << message + QStringLiteral("; restarting in %1 s").arg(delay.count());
    setState(State::stopped());
    m_restartWork.start(delay);
}

void EngineController::cancelRestart() { m_restartWork.stop(); }

// ---- stopping ----

void EngineController::stop()
{
    assertMainThread(this);
    m_stopping = true;
    m_startAfterStop = false;
    cancelRestart();
    stopSubscriber();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // The state stays running until the exit is handled as a planned one.
        if (m_stopSequenceFor != m_process)
            runStopSequence(m_process);
        return;
    }
    if (m_process) {
        m_process->deleteLater();
        m_process = nullptr;
    }
    setState(State::stopped());
}

void EngineController::runStopSequence(QProcess* engine)
{
    m_stopSequenceFor = engine;
    const QPointer<QProcess> target(engine);
    // Each step is tied to the engine's process object: once its exit has been handled the
    // object goes, and with it every step still waiting. Its group is signalled only while it
    // runs, never through an id that may since belong to someone else.
    auto escalate = [target] {
        if (!target)
            return;
        QTimer::singleShot(exitWait, target, [target] {
            if (target->state() == QProcess::NotRunning)
                return;
            qCInfo(lcEngine) << "engine ignored the quit command; terminating it";
            LatEngineProcess::signalGroup(*target, SIGTERM);
            QTimer::singleShot(exitWait, target, [target] {
                if (target->state() == QProcess::NotRunning)
                    return;
                qCWarning(lcEngine) << "engine ignored SIGTERM; killing it";
                LatEngineProcess::signalGroup(*target, SIGKILL);
            });
        });
    };
    if (const auto executable = locateEngine()) {
        LatEngineProcess::run(*executable, {QStringLiteral("send-cmd"), QStringLiteral("quit")}, quitCommandTimeout,
                              engine, [escalate](const std::optional<QByteArray>&) { escalate(); });
    } else {
        escalate();
    }
}

void EngineController::restart()
{
    stop();
    start();
}

void EngineController::stopForTermination()
{
    assertMainThread(this);
    m_stopping = true;
    m_startAfterStop = false;
    cancelRestart();
    stopSubscriber();
    if (m_process && m_process->state() != QProcess::NotRunning)
        stopEngineForTermination(*m_process);
    // Nothing runs the event loop after this: whatever helper still runs (the subscriber, a
    // command, a query, a quit command that didn't answer) is ended, reaped and freed here.
    LatEngineProcess::endHelpers();
}

void EngineController::stopEngineForTermination(QProcess& engine)
{
    // The app is about to end: the exit is not handed on, and the published state stays.
    const QSignalBlocker quiet(engine);
    if (const auto executable = locateEngine())
        runAndWait(*executable, {QStringLiteral("send-cmd"), QStringLiteral("quit")}, quitCommandTimeoutAtQuit);
    if (waitForExit(engine, exitWait)) {
        LatEngineProcess::signalGroup(engine, SIGTERM); // what it started goes with it
        return;
    }
    qCInfo(lcEngine) << "engine ignored the quit command; terminating it";
    LatEngineProcess::signalGroup(engine, SIGTERM);
    if (waitForExit(engine, exitWait))
        return;
    qCWarning(lcEngine) << "engine ignored SIGTERM; killing it";
    LatEngineProcess::signalGroup(engine, SIGKILL);
    waitForExit(engine, 500ms);
}
