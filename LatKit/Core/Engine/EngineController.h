#pragma once

#include "Core/Engine/LatEngineJson.h"
#include "Core/Engine/LatEngineLineBuffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class LatEngineOutputLog;

// Runs, watches, restarts and stops the engine process, follows its event stream and sends
// it commands. One shared instance; everything runs on the GUI thread: process signals and
// single-shot timers keep the deadlines, and only the stop at quit blocks.
class EngineController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(EngineController::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(std::optional<int> currentWorkspace READ currentWorkspace NOTIFY currentWorkspaceChanged)
    Q_PROPERTY(std::optional<QString> focusedAppName READ focusedAppName NOTIFY focusedAppNameChanged)

public:
    enum class StateKind { crashed, stopped, running };
    struct State
    {
        StateKind kind = StateKind::stopped;
        QString message; // why, when crashed
        bool operator==(const State&) const = default;

        static State crashed(const QString& message) { return {StateKind::crashed, message}; }
        static State stopped() { return {StateKind::stopped, {}}; }
        static State running() { return {StateKind::running, {}}; }
    };

    // What one event or one state query tells; every part may be missing. Names and bundle
    // identifiers are never empty when present.
    struct StateUpdate
    {
        std::optional<int> workspace;
        std::optional<QString> appName;
        std::optional<QString> bundleId;
        bool operator==(const StateUpdate&) const = default;
    };

    // Delays of the automatic restarts; the fourth failure in a row gives up.
    static constexpr std::array<std::chrono::seconds, 3> restartBackoff
        = {std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(5)};
    // A run at least this long before an exit counts as a fresh start.
    static constexpr std::chrono::seconds healthyRun{60};
    static constexpr std::chrono::milliseconds subscriberDelayAfterLaunch{500};
    static constexpr std::chrono::seconds subscriberDelayAfterExit{1};
    static constexpr std::chrono::seconds subscriberDelayAfterFailure{2};
    static constexpr std::chrono::seconds queryTimeout{3};
    static constexpr std::chrono::seconds commandTimeout{5};
    static constexpr std::chrono::seconds quitCommandTimeout{2};       // stop while the app runs
    static constexpr std::chrono::seconds quitCommandTimeoutAtQuit{1}; // stop at quit
    static constexpr std::chrono::seconds exitWait{2};                 // after the quit command, and after SIGTERM
    // The error search reads at most this much of the end of the output log.
    static constexpr qint64 errorSearchWindow = 16384;
    static constexpr int errorLineMaxCharacters = 300;
    // How long a listing of the running applications is trusted before a name is looked up
    // again; a listing walks /proc and the desktop entries. An identifier the listing did not
    // find stays unknown past that, until the running applications change.
    static constexpr std::chrono::seconds appNameLifetime{1};

    static EngineController& shared();
    // The app uses shared(); separate instances are for tests.
    explicit EngineController(QObject* parent = nullptr);
    ~EngineController() override;

    const State& state() const { return m_state; }
    bool isRunning() const { return m_state.kind == StateKind::running; }
    // The engine's process id while it runs.
    std::optional<qint64> enginePID() const;
    std::optional<int> currentWorkspace() const { return m_currentWorkspace; }
    std::optional<QString> focusedAppName() const { return m_focusedAppName; }

    // Starts the engine unless it runs; during a stop, starts it again once the old process
    // has exited. Clears a crash and the count of automatic restarts.
    void start();
    // Stops the engine while the app keeps running (pause, the first half of a restart). The
    // state stays running until the engine's exit is seen.
    void stop();
    void restart();
    // Stops the engine synchronously because the app is going away: at most about 5 seconds.
    // Then every helper process still running is ended and freed. The published state is left
    // as it is.
    void stopForTermination();

    // Sends one command ("send-cmd" and the words) to the engine as a process of its own,
    // terminated after 5 seconds; dropped when there is no engine executable.
    void send(const QStringList& words);

    // LAT_ENGINE_PATH when it names an executable file (a leading "~" is the home folder),
    // else lat-engine beside the app's own executable, else nothing.
    static std::optional<QString> locateEngine();
    // The app's own environment with PANERU_CONFIG, XDG_STATE_HOME and LAT_EMBEDDED set; every
    // engine process gets it.
    static QProcessEnvironment engineEnvironment();

    // Runs the executable and blocks until it exits or the time-out passes; returns its
    // standard output, or nothing when it could not be launched or was too slow (it is then
    // terminated). Only the stop at quit blocks the GUI thread with it.
    static std::optional<QByteArray> runAndWait(const QString& executable, const QStringList& arguments,
                                                std::chrono::milliseconds timeout);
    // Blocks until the process has exited or the time-out passes; true when it no longer runs.
    static bool waitForExit(QProcess& process, std::chrono::milliseconds timeout);

    // The output log, "engine-stdout.log" in the logs folder; at its limit it becomes
    // "engine-stdout.log.1" and a fresh one is started (LatEngineOutputLog).
    static QString logFile();
    // The log opened for appending (created empty when missing), or nothing.
    static std::unique_ptr<QFile> openLog();
    // The line that best explains an exit, among the last `written` bytes of the log (what
    // the run wrote; at most 16384 bytes), read on into the previous file when the log was
    // renamed meanwhile. Nothing when the files no longer hold that many.
    static std::optional<QString> lastEngineError(quint64 written);
    static std::optional<QString> lastErrorLine(const QString& text);

    // The event stream and the state query's answer. A line that is not one JSON object,
    // without a string "event", or with an event the app doesn't follow gives nothing.
    static std::optional<StateUpdate> parseEvent(QByteArrayView line);
    static std::optional<StateUpdate> parseActive(QByteArrayView output);
    static StateUpdate activeUpdate(const LatEngineJson::StateObject& active);
    // A JSON number as an int (true and false are 1 and 0, fractions are cut towards zero);
    // anything else, or a number out of range, is nothing.
    static std::optional<int> intValue(const LatEngineJson::Value& value);
    // A JSON string that is not empty; anything else is nothing.
    static std::optional<QString> stringValue(const LatEngineJson::Value& value);

    // The subscriber's output, as it is read. Public so that the stream can be fed without a
    // process (benchmarks, tests). The events of one read are applied in order, except that
    // the focused name is settled once, for the last event whose name can be found.
    void subscriberReceived(QByteArrayView bytes);
    // Publishes what an update changes, and nothing else. A name found by bundle identifier
    // comes from a listing at most appNameLifetime old; an identifier a listing did not find
    // is taken as not running until the running applications change.
    void apply(const StateUpdate& update);

    // Milliseconds of a monotonic clock; tests replace it to stand for a long run.
    void setClock(std::function<qint64()> clock);

signals:
    void stateChanged();
    void currentWorkspaceChanged();
    void focusedAppNameChanged();

private:
    void setState(const State& state);
    void spawn();
    void engineFinished(QProcess* process, int exitCode, QProcess::ExitStatus exitStatus);
    void handleCrash(const QString& message);
    void cancelRestart();
    void runStopSequence(QProcess* engine);
    void stopEngineForTermination(QProcess& engine);

    void scheduleSubscriber(std::chrono::milliseconds delay);
    void startSubscriber();
    void stopSubscriber();
    void subscriberFinished(QProcess* process);
    std::optional<QString> runningAppName(const QString& bundleId);
    void applyWorkspace(const StateUpdate& update);
    // The update's name, given or found by bundle identifier; nothing when neither gives one.
    std::optional<QString> nameOf(const StateUpdate& update);
    void publishName(const QString& name);

    State m_state;
    std::optional<int> m_currentWorkspace;
    std::optional<QString> m_focusedAppName;
    QProcess* m_process = nullptr;
    std::optional<qint64> m_launchTime; // clock milliseconds of the last successful launch
    int m_restartAttempts = 0;
    QTimer m_restartWork;
    bool m_stopping = false;
    bool m_startAfterStop = false;
    // A launch waits for the background writer to commit engine.toml (spawn()).
    bool m_waitingForConfig = false;
    QPointer<QProcess> m_stopSequenceFor;
    QProcess* m_subscriber = nullptr;
    LatEngineLineBuffer m_subscriberBuffer;
    QTimer m_subscriberWork;
    // Carries the engine's output to the log; made at the first launch that has a log.
    std::unique_ptr<LatEngineOutputLog> m_outputLog;
    std::function<qint64()> m_clock;
    // The last listing of the running applications: bundle identifier -> name (none for an
    // application without one), the clock time it was made and the running applications'
    // change stamp then.
    struct AppListing
    {
        QHash<QString, std::optional<QString>> names;
        qint64 listedAt = 0;
        std::optional<quint64> stamp;
    };
    std::optional<AppListing> m_appListing;
};

Q_DECLARE_METATYPE(EngineController::State)
