/*
 * Runs the engine as one Qt event-loop process. run loads the TOML configuration, watches the
 * configuration's folder, listens on a local socket open only to this user, and then serves until
 * told to quit. Each connection sends JSON request lines, and handleRequest turns each one into a
 * subscription, a query answered from activeObject, or a command for runCommand. Commands that
 * change state send compact JSON events through emitEvent and broadcast to every live subscriber.
 * SIGTERM and SIGINT become bytes on a pipe that a socket notifier reads on the event loop, so
 * quitting never runs inside a signal handler.
 */
#include "EngineServer.h"

#include "StandIn.h"
#include "TomlNesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTimer>

#include <toml++/toml.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Self-pipe: onSignalCaught writes to end 1 and onSignal drains end 0. Both ends stay -1 until
// installSignalPipe succeeds.
int signalPipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte with write(2), which may be called there. The
// pipe is nonblocking, so when it is full the byte is dropped rather than stalling the interrupted
// code.
extern "C" void onSignalCaught(int signo)
{
    // errno is saved and restored so the code the signal interrupted never sees a value changed by
    // the write.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] auto n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// "\n", "\r", "\t" and "\\" in a test emit stand for the bytes themselves.
QByteArray unescape(const QString& text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // A backslash that is the last byte has nothing after it to escape, so it is copied as it
        // stands.
        if (in[i] != '\\' || i + 1 == in.size()) {
            out += in[i];
            continue;
        }
        // Any other escaped byte is copied without its backslash: a backslash before q gives q,
        // and two backslashes give one.
        const char next = in[++i];
        switch (next) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += next; break;
        }
    }
    return out;
}

} // namespace

// Order matters here. The signal pipe goes in first. The configuration loads before listen, so a
// broken file at launch exits with 1 without ever creating a socket. The socket file is removed
// only after the event loop returns.
int EngineServer::run()
{
    using namespace StandIn;
    installSignalPipe();

    // A test may make the first launches fail; the count lives in the state folder so that
    // it carries from one launch to the next.
    const int failLaunches = envInt("LAT_ENGINE_TEST_FAIL_LAUNCHES", 0);
    // The counter is read, raised and written back before the decision. With a fail count of 2,
    // launches 1 and 2 fail and launch 3 runs. Nothing here resets the file, so every later launch
    // runs too.
    if (failLaunches > 0) {
        QDir().mkpath(stateDir());
        QFile counter(stateDir() + QStringLiteral("/lat-engine-test-launches"));
        int launches = 0;
        if (counter.open(QIODevice::ReadOnly))
            launches = counter.readAll().trimmed().toInt();
        counter.close();
        ++launches;
        if (counter.open(QIODevice::WriteOnly | QIODevice::Truncate))
            counter.write(QByteArray::number(launches));
        counter.close();
        // A failing launch still floods and prints the requested error lines, then exits with
        // LAT_ENGINE_TEST_EXIT_STATUS (default 1) before any socket exists.
        if (launches <= failLaunches) {
            floodOnRequest();
            const QString lines = qEnvironmentVariable("LAT_ENGINE_TEST_ERROR_LINES");
            if (!lines.isEmpty())
                sayError(lines);
            log(QStringLiteral("failing launch %1 of %2 on request").arg(launches).arg(failLaunches));
            return envInt("LAT_ENGINE_TEST_EXIT_STATUS", 1);
        }
    }

    m_configPath = qEnvironmentVariable("PANERU_CONFIG");
    log(QStringLiteral("launch (configuration %1)")
            .arg(m_configPath.isEmpty() ? QStringLiteral("none") : m_configPath));
    // A missing file is not a failure, because defaults are used. Only an unreadable, too-deep or
    // unparsable file at launch ends the process here.
    if (!loadConfig(true))
        return 1;
    watchConfig();

    // listen refuses when another engine answers on the socket, so this process exits with 1
    // instead of running beside it.
    if (!listen())
        return 1;

    floodOnRequest();
    const QString errorLines = qEnvironmentVariable("LAT_ENGINE_TEST_ERROR_LINES");
    if (!errorLines.isEmpty())
        sayError(errorLines);

    if (qEnvironmentVariableIsSet("LAT_ENGINE_TEST_EXIT_AFTER")) {
        const double after = envSeconds("LAT_ENGINE_TEST_EXIT_AFTER", 0);
        // The delay is converted to milliseconds, so 0.25 seconds gives 250. Output is flushed
        // first because a signal with its default action ends the process without flushing stdio
        // buffers.
        QTimer::singleShot(int(after * 1000), this, [] {
            std::fflush(stdout);
            std::fflush(stderr);
            const int signo = StandIn::envInt("LAT_ENGINE_TEST_EXIT_SIGNAL", 0);
            if (signo > 0) {
                StandIn::log(QStringLiteral("raising signal %1 on request").arg(signo));
                // Putting back the default action keeps onSignalCaught from catching the signal,
                // so the process really dies of it instead of quitting cleanly. A signal whose
                // default is to be ignored falls through to the exit below.
                std::signal(signo, SIG_DFL);
                std::raise(signo);
            }
            const int status = StandIn::envInt("LAT_ENGINE_TEST_EXIT_STATUS", 1);
            StandIn::log(QStringLiteral("exiting with status %1 on request").arg(status));
            QCoreApplication::exit(status);
        });
    }

    // A helper of the engine's own, as the real engine may start: it stays in the engine's
    // process group and doesn't end with the engine by itself.
    if (envFlag("LAT_ENGINE_TEST_HELPER")) {
        // The child replaces itself with sleep 600. If exec fails, it leaves through _exit, which
        // skips the stdio and Qt cleanup it inherited from the parent.
        const pid_t helper = ::fork();
        if (helper == 0) {
            ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // A failed fork returns -1 and is passed over quietly; only a real child pid is recorded
        // in the journal.
        if (helper > 0)
            journal({{QStringLiteral("note"), QStringLiteral("helper")}, {QStringLiteral("helper"), double(helper)}});
    }

    say(QStringLiteral("lat-engine: running, workspace %1 of %2").arg(m_workspace).arg(m_workspaceCount));
    const int status = QCoreApplication::exec();
    // The socket file is removed after the loop, so the next launch's probe finds no leftover
    // file.
    m_server.close();
    QFile::remove(socketPath());
    log(QStringLiteral("exit with status %1").arg(status));
    return status;
}

// ---- configuration ----

EngineServer::ConfigStamp EngineServer::stampOf(const QString& path) const
{
    // Returns the default stamp, with exists false, for an empty path or a failed stat. Comparing
    // all four fields also catches a replaced file whose size and time match, because its inode
    // differs.
    ConfigStamp stamp;
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    // Modification time in nanoseconds: 2 seconds and 5 nanoseconds give 2000000005.
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    return stamp;
}

// Returns false only at launch, when the file exists but cannot be used. After launch a failure
// returns true and keeps the previous workspace count.
bool EngineServer::loadConfig(bool atLaunch)
{
    using namespace StandIn;
    // The stamp is taken before reading. A failed reload therefore still records this version, and
    // configMayHaveChanged won't retry it until the file changes again.
    m_configStamp = stampOf(m_configPath);
    const int oldCount = m_workspaceCount;
    if (!m_configStamp.exists) {
        m_workspaceCount = 1;
        say(QStringLiteral("lat-engine: no configuration at %1; using defaults")
                .arg(m_configPath.isEmpty() ? QStringLiteral("(PANERU_CONFIG not set)") : m_configPath));
    } else {
        QFile file(m_configPath);
        if (!file.open(QIODevice::ReadOnly)) {
            sayError(QStringLiteral("Error: cannot read configuration %1: %2").arg(m_configPath, file.errorString()));
            return !atLaunch;
        }
        const QByteArray bytes = file.readAll();
        const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
        // Checked first: the reader itself would run out of stack on such a file.
        if (const auto deep = TomlNesting::firstTooDeep(text)) {
            sayError(QStringLiteral("Error: cannot parse configuration %1: nested deeper than %2 levels (line %3, "
                                    "column %4)")
                         .arg(m_configPath)
                         .arg(TomlNesting::maximumDepth)
                         .arg(deep->line)
                         .arg(deep->column));
            return !atLaunch;
        }
        try {
            const std::string path = QFile::encodeName(m_configPath).toStdString();
            const toml::table config = toml::parse(text, std::string_view(path));
            const auto count = config["options"]["default_workspaces"].value<int64_t>();
            // A missing key gives 1, and any other value is held to 1..9, so 12 gives 9 and 0
            // gives 1.
            m_workspaceCount = count ? int(std::clamp<int64_t>(*count, 1, 9)) : 1;
            say(QStringLiteral("lat-engine: %1 configuration %2, %3 workspace(s)")
                    .arg(atLaunch ? QStringLiteral("loaded") : QStringLiteral("reloaded"), m_configPath)
                    .arg(m_workspaceCount));
        } catch (const toml::parse_error& error) {
            const auto& where = error.source().begin;
            sayError(QStringLiteral("Error: cannot parse configuration %1: %2 (line %3, column %4)")
                         .arg(m_configPath,
                              QString::fromUtf8(error.description().data(), qsizetype(error.description().size())))
                         .arg(where.line)
                         .arg(where.column));
            // At launch there is nothing to fall back on; later the last good one stays.
            return !atLaunch;
        }
    }
    // A smaller count pulls the current workspace down with it: workspace 5 of 6 becomes 3 of 3.
    if (m_workspace > m_workspaceCount)
        m_workspace = m_workspaceCount;
    // Subscribers hear of a reload only when the count changed; at launch no socket exists yet, so
    // nobody can be listening.
    if (!atLaunch && oldCount != m_workspaceCount) {
        QJsonObject event = {{QStringLiteral("event"), QStringLiteral("windows_changed")},
                             {QStringLiteral("virtual_workspace_number"), m_workspace},
                             {QStringLiteral("active"), activeObject()}};
        emitEvent(event);
    }
    log(QStringLiteral("configuration: %1 workspace(s)").arg(m_workspaceCount));
    return true;
}

// With no path nothing is watched, so later edits are never picked up.
void EngineServer::watchConfig()
{
    if (m_configPath.isEmpty())
        return;
    // The app replaces the file rather than writing into it, which ends a watch on the file
    // itself; the folder's watch sees the replacement.
    const QString dir = QFileInfo(m_configPath).absolutePath();
    if (QFileInfo(dir).isDir())
        m_watcher.addPath(dir);
    if (QFileInfo::exists(m_configPath))
        m_watcher.addPath(m_configPath);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &EngineServer::configMayHaveChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &EngineServer::configMayHaveChanged);
}

void EngineServer::configMayHaveChanged()
{
    // The file watch is re-added each time, because a replaced file drops out of the watcher's
    // file list. The stamp check then ignores folder changes that did not touch this file.
    if (QFileInfo::exists(m_configPath) && !m_watcher.files().contains(m_configPath))
        m_watcher.addPath(m_configPath);
    if (stampOf(m_configPath) == m_configStamp)
        return;
    loadConfig(false);
}

// ---- the socket ----

bool EngineServer::listen()
{
    const QString path = StandIn::socketPath();
    QDir().mkpath(StandIn::stateDir());
    // A socket file left by an engine that was killed answers nobody; a live one means a
    // second engine, which would fight the first over the windows.
    QLocalSocket probe;
    probe.connectToServer(path);
    // A connection within 500 ms means a live engine. A refused or timed-out probe means the file
    // is stale, so it is safe to remove.
    if (probe.waitForConnected(500)) {
        StandIn::sayError(QStringLiteral("Error: another engine is already running (%1)").arg(path));
        return false;
    }
    QLocalServer::removeServer(path);
    // UserAccessOption limits the socket to the user running the engine.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        StandIn::sayError(QStringLiteral("Error: cannot listen on %1: %2").arg(path, m_server.errorString()));
        return false;
    }
    connect(&m_server, &QLocalServer::newConnection, this, &EngineServer::acceptConnections);
    return true;
}

void EngineServer::acceptConnections()
{
    // Every pending connection is drained, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // A socket deletes itself on disconnect. Its QPointer in m_subscribers then reads null,
        // and broadcast drops it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A client sends one request line; a subscriber then only listens.
            while (socket->canReadLine())
                handleRequest(socket, socket->readLine().trimmed());
        });
    }
}

void EngineServer::handleRequest(QLocalSocket* socket, const QByteArray& line)
{
    // Malformed JSON or a non-object gives an empty object. Its empty request kind falls through
    // to "unknown request".
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    const QString kind = request.value(QStringLiteral("request")).toString();
    // Each answer is one compact JSON object ending in a newline, flushed at once.
    auto reply = [socket](const QJsonObject& answer) {
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
        socket->flush();
    };

    if (kind == QLatin1String("subscribe")) {
        // A subscriber gets no reply. The socket is appended with no duplicate check, so
        // subscribing twice on one socket delivers each event twice.
        m_subscribers.append(socket);
        // Said once it is one: every event from now on reaches it.
        StandIn::log(QStringLiteral("subscriber connected"));
        StandIn::journal({{QStringLiteral("note"), QStringLiteral("subscriber-connected")}});
        return;
    }
    if (kind == QLatin1String("query")) {
        reply({{QStringLiteral("active"), activeObject()}});
        return;
    }
    if (kind == QLatin1String("command")) {
        QStringList words;
        // Array items that are not strings become empty words.
        for (const auto& word : request.value(QStringLiteral("words")).toArray())
            words.append(word.toString());
        bool quitAfterReply = false;
        const QString error = runCommand(words, quitAfterReply);
        if (error.isEmpty())
            reply({{QStringLiteral("ok"), true}});
        else
            reply({{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}});
        // The reply gets up to 500 ms to leave before the event loop is told to exit.
        if (quitAfterReply) {
            socket->waitForBytesWritten(500);
            quit(0);
        }
        return;
    }
    reply({{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("unknown request")}});
}

QString EngineServer::runCommand(const QStringList& words, bool& quitAfterReply)
{
    StandIn::log(QStringLiteral("command: %1").arg(words.join(u' ')));
    // value(0) gives an empty verb when no words were sent, which ends in the unknown-command
    // error.
    const QString verb = words.value(0);

    // Only the single word quit matches; quit followed by more words is an unknown command.
    if (words == QStringList{QStringLiteral("quit")}) {
        if (StandIn::envFlag("LAT_ENGINE_TEST_IGNORE_QUIT")) {
            StandIn::log(QStringLiteral("quit ignored on request"));
            StandIn::journal({{QStringLiteral("note"), QStringLiteral("quit-ignored")}});
            return {};
        }
        quitAfterReply = true;
        return {};
    }

    if (verb == QLatin1String("window")) {
        if (words.value(1) == QLatin1String("virtualnum")) {
            bool ok = false;
            const int number = words.value(2).toInt(&ok);
            // With 3 workspaces, "0", "4" and "two" all produce this error.
            if (!ok || number < 1 || number > m_workspaceCount)
                return QStringLiteral("no workspace %1 (there are %2)").arg(words.value(2)).arg(m_workspaceCount);
            m_workspace = number;
            // The event goes out even when the number equals the current workspace.
            emitEvent({{QStringLiteral("event"), QStringLiteral("virtual_workspace_changed")},
                       {QStringLiteral("virtual_workspace_number"), m_workspace},
                       {QStringLiteral("active"), activeObject()}});
            return {};
        }
        // The other window commands arrange windows; the stand-in has none to arrange.
        return {};
    }

    // The stand-in sees no real windows, so a focus change is told to it.
    if (verb == QLatin1String("app") && words.value(1) == QLatin1String("focus") && words.size() >= 3) {
        // At least "app focus NAME" is required. A missing bundle id reads as empty, which also
        // clears an earlier one.
        m_appName = words.value(2);
        m_bundleId = words.value(3);
        m_hasFocus = true;
        QJsonObject event = {{QStringLiteral("event"), QStringLiteral("window_focused")},
                             {QStringLiteral("virtual_workspace_number"), m_workspace},
                             {QStringLiteral("app_name"), m_appName}};
        if (!m_bundleId.isEmpty())
            event.insert(QStringLiteral("bundle_id"), m_bundleId);
        emitEvent(event);
        return {};
    }

    if (verb == QLatin1String("test") && words.value(1) == QLatin1String("emit")) {
        // The words after "test emit" are joined by single spaces and sent raw, with no newline
        // added; an escaped n in the text supplies one.
        broadcast(unescape(words.mid(2).join(u' ')));
        return {};
    }

    return QStringLiteral("unknown command: %1").arg(words.join(u' '));
}

QJsonObject EngineServer::activeObject() const
{
    // The focused fields appear only after an app focus command, and each only when it is
    // non-empty.
    QJsonObject active = {{QStringLiteral("virtual_workspace_number"), m_workspace}};
    if (m_hasFocus && !m_appName.isEmpty())
        active.insert(QStringLiteral("focused_app_name"), m_appName);
    if (m_hasFocus && !m_bundleId.isEmpty())
        active.insert(QStringLiteral("focused_bundle_id"), m_bundleId);
    return active;
}

void EngineServer::emitEvent(const QJsonObject& event)
{
    broadcast(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
}

void EngineServer::broadcast(const QByteArray& bytes)
{
    // Closed or deleted subscribers are pruned before writing, so no write goes to a dead socket.
    m_subscribers.removeIf(
        [](const QPointer<QLocalSocket>& s) { return !s || s->state() != QLocalSocket::ConnectedState; });
    for (const auto& subscriber : std::as_const(m_subscribers)) {
        subscriber->write(bytes);
        subscriber->flush();
    }
}

// ---- signals and quitting ----

void EngineServer::installSignalPipe()
{
    // If pipe2 fails, no handlers are installed and both signals keep their default action.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &EngineServer::onSignal);
    for (int signo : {SIGTERM, SIGINT}) {
        struct sigaction action = {};
        action.sa_handler = onSignalCaught;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(signo, &action, nullptr);
    }
}

void EngineServer::onSignal()
{
    unsigned char signo = 0;
    // Drains every queued byte. The read end is nonblocking, so the loop ends when read returns -1
    // on an empty pipe.
    while (::read(signalPipe[0], &signo, 1) == 1) {
        if (signo == SIGTERM && StandIn::envFlag("LAT_ENGINE_TEST_IGNORE_TERM")) {
            StandIn::log(QStringLiteral("SIGTERM ignored on request"));
            StandIn::journal({{QStringLiteral("note"), QStringLiteral("sigterm-ignored")}});
            continue;
        }
        StandIn::log(QStringLiteral("signal %1: quitting").arg(signo));
        quit(0);
    }
}

void EngineServer::quit(int status)
{
    StandIn::say(QStringLiteral("lat-engine: quitting"));
    QCoreApplication::exit(status);
}
