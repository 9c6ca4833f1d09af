/*
 * Implements the command-line client: each entry point checks its options, connects to the
 * engine's local socket, sends one JSON request line and passes the answer to standard output.
 * subscribe relays everything until the connection ends, query prints one answer line, and
 * sendCommand turns the answer's "ok" and "error" fields into an exit status. Exit code 2 means
 * bad options; 1 means the engine or the output failed. Environment flags read through StandIn can
 * delay a query or command, or make a query write an answer that never ends.
 */
#include "EngineClient.h"

#include "StandIn.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace {

// The engine may still be coming up when a client starts right after it; give it a moment.
bool connectToEngine(QLocalSocket& socket)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        socket.connectToServer(StandIn::socketPath());
        // A failed try is followed by another after 50 ms; the loop gives up only after a try that
        // fails once more than a second has passed.
        if (socket.waitForConnected(500))
            return true;
        if (timer.elapsed() > 1000)
            break;
        QThread::msleep(50);
    }
    StandIn::sayError(QStringLiteral("Error: the engine is not running (%1)").arg(StandIn::socketPath()));
    return false;
}

bool sendRequest(QLocalSocket& socket, const QJsonObject& request)
{
    // Compact JSON has no line breaks, so the added newline ends exactly one request.
    socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    return socket.waitForBytesWritten(2000);
}

// One answer line, or an empty array when the engine went away first.
QByteArray readAnswer(QLocalSocket& socket)
{
    while (!socket.canReadLine()) {
        // Each wait allows up to 30 s; trimmed() drops the line's newline.
        if (!socket.waitForReadyRead(30000))
            return {};
    }
    return socket.readLine().trimmed();
}

bool writeAll(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Writes to descriptor 1 directly and loops over partial writes; a failed write, such as
        // one made after the reader has closed, returns false.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

namespace EngineClient {

int subscribe(const QStringList& options)
{
    if (options != QStringList{QStringLiteral("--json")}) {
        StandIn::sayError(QStringLiteral("Error: subscribe supports only --json"));
        return 2;
    }
    QLocalSocket socket;
    if (!connectToEngine(socket) || !sendRequest(socket, {{QStringLiteral("request"), QStringLiteral("subscribe")}}))
        return 1;
    // Each read goes out as one write, so what the engine sent together arrives together.
    while (socket.state() == QLocalSocket::ConnectedState) {
        // Blocks with no time limit; it stops only when a wait fails with nothing left buffered.
        if (!socket.waitForReadyRead(-1) && socket.bytesAvailable() == 0)
            break;
        if (!writeAll(socket.readAll()))
            return 1;
    }
    // Whatever arrived before the connection ended is still written out.
    writeAll(socket.readAll());
    return 0;
}

int query(const QStringList& options)
{
    // The options must be exactly "active" then "--json", in that order.
    if (options != QStringList{QStringLiteral("active"), QStringLiteral("--json")}) {
        StandIn::sayError(QStringLiteral("Error: query supports only \"active --json\""));
        return 2;
    }
    StandIn::sleepSeconds(StandIn::envSeconds("LAT_ENGINE_TEST_SLOW_QUERY", 0));
    if (StandIn::envFlag("LAT_ENGINE_TEST_ENDLESS_QUERY")) {
        // An answer that never ends, as fast as the reader takes it, until the reader goes.
        const QByteArray chunk(65536, 'x');
        if (writeAll("{\"active\":{\"focused_app_name\":\"")) {
            // Ends only when a write fails.
            while (writeAll(chunk)) {}
        }
        return 1;
    }
    QLocalSocket socket;
    if (!connectToEngine(socket) || !sendRequest(socket, {{QStringLiteral("request"), QStringLiteral("query")}}))
        return 1;
    const QByteArray answer = readAnswer(socket);
    if (answer.isEmpty()) {
        StandIn::sayError(QStringLiteral("Error: the engine gave no answer"));
        return 1;
    }
    writeAll(answer + '\n');
    return 0;
}

int sendCommand(const QStringList& words)
{
    if (words.isEmpty()) {
        StandIn::sayError(QStringLiteral("Error: send-cmd needs a command"));
        return 2;
    }
    StandIn::sleepSeconds(StandIn::envSeconds("LAT_ENGINE_TEST_SLOW_COMMAND", 0));
    QLocalSocket socket;
    if (!connectToEngine(socket))
        return 1;
    const QJsonObject request = {{QStringLiteral("request"), QStringLiteral("command")},
                                 {QStringLiteral("words"), QJsonArray::fromStringList(words)}};
    if (!sendRequest(socket, request))
        return 1;
    // An empty or unparsable answer yields an empty object, so "ok" is false and the message falls
    // back to "no answer from the engine".
    const QJsonObject answer = QJsonDocument::fromJson(readAnswer(socket)).object();
    if (answer.value(QStringLiteral("ok")).toBool())
        return 0;
    const QString error = answer.value(QStringLiteral("error")).toString();
    StandIn::sayError(
        QStringLiteral("Error: %1").arg(error.isEmpty() ? QStringLiteral("no answer from the engine") : error));
    return 1;
}

} // namespace EngineClient
