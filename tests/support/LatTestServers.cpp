/*
 * Runs test-owned servers as child processes, along with a scripted D-Bus service. dbus-daemon and
 * Xvfb both go through startAndReadLine, which ties the child's death to the test and takes the
 * first line the child prints as the bus address or display number. stop ends them with SIGTERM,
 * then SIGKILL. LatFakeBusService shares one mutex-guarded State between the test's thread, which
 * sets the answer and reads the recorded calls, and a FakeObject on the service's thread, which
 * records each message and answers or holds it. latAbsentDisplay reads the kernel's unix socket
 * table to find an unused display number.
 */
#include "support/LatTestServers.h"

#include "support/LatProcess.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <atomic>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Starts a server that dies with the test process, and reads the first line it prints.
QString startAndReadLine(QProcess& process, const QString& program, const QStringList& arguments)
{
    // An empty result is how callers learn the program is missing; nothing is started then.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    const pid_t test = ::getpid();
    // Runs in the child before exec: the child is killed when its parent dies, and if the test has
    // already died, the parent is no longer the test, so the child exits at once instead of living
    // on.
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test)
            ::_exit(1);
    });
    // Standard error stays on its own channel, so readLine sees only standard output.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    // Waits up to 15 seconds for a whole line or for the server to quit; a server that quit yields
    // only what it had printed, possibly nothing.
    if (!QTest::qWaitFor([&] { return process.canReadLine() || process.state() != QProcess::Running; }, 15000))
        return {};
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Asks with SIGTERM first and waits up to 5 seconds, then kills and waits up to 5 more.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

LatPrivateBus::LatPrivateBus()
{
    // --print-address=1 makes the daemon write its address to standard output; with --nofork the
    // daemon stays the child that stop() ends.
    m_address = startAndReadLine(m_daemon, QStringLiteral("dbus-daemon"),
                                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                                  QStringLiteral("--print-address=1")});
}

LatPrivateBus::~LatPrivateBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    stop(m_daemon);
}

QDBusConnection LatPrivateBus::connection()
{
    // The name is made once per object from a process-wide counter, so two buses never share a
    // named connection; later calls reuse the same name and so the same connection.
    if (m_connectionName.isEmpty()) {
        static std::atomic<int> next{0};
        m_connectionName = QStringLiteral("lat-private-bus-%1").arg(++next);
    }
    return QDBusConnection::connectToBus(m_address, m_connectionName);
}

// Shared by the test's thread and the service thread; every field is read and written under mutex.
struct LatFakeBusService::State
{
    QMutex mutex;
    Answer answer = Answer::never;
    QVariantList arguments;
    QList<QDBusMessage> calls;
    QList<QDBusMessage> held;

    // With the mutex held.
    void respond(const QDBusMessage& call, const QDBusConnection& connection) const
    {
        // Only reply and error reach here, since both callers hold never-answered calls instead of
        // responding.
        if (answer == Answer::reply)
            connection.send(call.createReply(arguments));
        else
            connection.send(call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                  QStringLiteral("refused by the test")));
    }
};

namespace {

// Lives on the service's own thread, where Qt delivers the messages.
class FakeObject final : public QDBusVirtualObject
{
public:
    explicit FakeObject(LatFakeBusService::State& state) : m_state(state) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QMutexLocker lock(&m_state.mutex);
        m_state.calls.append(message);
        // Every message is recorded before it is answered or held, so calls() and callCount()
        // include held calls.
        if (m_state.answer == LatFakeBusService::Answer::never)
            m_state.held.append(message);
        else
            m_state.respond(message, connection);
        // Returning true tells Qt the message was handled, so Qt sends no reply of its own.
        return true;
    }

    QString introspect(const QString&) const override { return {}; }

private:
    LatFakeBusService::State& m_state;
};

} // namespace

LatFakeBusService::LatFakeBusService(const QString& busAddress, const QString& service, const QString& path)
    : m_connectionName(QStringLiteral("lat-fake-bus-service-%1").arg([] {
        static std::atomic<int> next{0};
        return ++next;
    }()))
    , m_path(path)
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
    , m_state(std::make_unique<State>())
    , m_object(std::make_unique<FakeObject>(*m_state))
{
    // The three steps run in order and stop at the first failure, leaving m_ready false; the
    // thread starts either way.
    m_ready = m_connection.isConnected() && m_connection.registerService(service)
              && m_connection.registerVirtualObject(path, m_object.get(), QDBusConnection::SubPath);
    // From here on the object's messages are handled on m_thread, so the test's thread can block
    // on a call to this service and still be answered.
    m_thread.start();
    m_object->moveToThread(&m_thread);
}

LatFakeBusService::~LatFakeBusService()
{
    // The path is unregistered and the connection dropped first, then the thread's loop is told to
    // quit and waited for.
    m_connection.unregisterObject(m_path, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

void LatFakeBusService::setAnswer(Answer answer, const QVariantList& arguments)
{
    // The new answer applies to later calls, and every held call gets it too, in arrival order,
    // after which none stay held; setting never just keeps holding.
    QMutexLocker lock(&m_state->mutex);
    m_state->answer = answer;
    m_state->arguments = arguments;
    if (answer == Answer::never)
        return;
    for (const QDBusMessage& call : std::as_const(m_state->held))
        m_state->respond(call, m_connection);
    m_state->held.clear();
}

QList<QDBusMessage> LatFakeBusService::calls() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->calls;
}

qsizetype LatFakeBusService::callCount(const QString& member) const
{
    QMutexLocker lock(&m_state->mutex);
    // Counts by member name alone, over every recorded call, whether held or answered.
    return std::count_if(m_state->calls.cbegin(), m_state->calls.cend(),
                         [&](const QDBusMessage& call) { return call.member() == member; });
}

LatXvfb::LatXvfb()
{
    // With -displayfd 1, Xvfb picks a free display number itself and writes it to standard output,
    // where startAndReadLine reads it.
    const QString number = startAndReadLine(
        m_server, QStringLiteral("Xvfb"),
        // -noreset: a server resets when its last client leaves, and refuses connections while it
        // does, so a test that opens the display again right after closing it could find no server.
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
         QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24")});
    // An empty or non-numeric line leaves display() empty; a line "99" gives ":99".
    bool ok = false;
    number.toInt(&ok);
    if (ok)
        m_display = u':' + number;
}

LatXvfb::~LatXvfb() { stop(m_server); }

QString latAbsentDisplay()
{
    // Every listening unix socket's path, abstract ones with a leading '@'.
    QSet<QByteArray> sockets;
    // /proc/net/unix lists one socket per line; a line with at least 8 fields ends in a path, and
    // the leading '@' of an abstract name is stripped so the name compares with /tmp/.X11-unix
    // paths.
    QFile table(QStringLiteral("/proc/net/unix"));
    if (table.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 8)
                sockets.insert(fields.last().startsWith('@') ? fields.last().mid(1) : fields.last());
        }
    }
    // Counts down from 32767 and returns the first number with no listening socket, no socket file
    // and no lock file; empty only if all of 1 to 32767 are taken.
    for (int number = 32767; number > 0; --number) {
        const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (!sockets.contains(socket) && !QFile::exists(QString::fromLatin1(socket))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return {};
}
