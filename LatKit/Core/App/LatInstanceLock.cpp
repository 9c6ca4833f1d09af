#include "Core/App/LatInstanceLock.h"

#include "Core/App/LatPaths.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

QString LatInstanceLock::lockFilePath() { return LatPaths::runtimeDir() + QStringLiteral("/lattimo.lock"); }
QString LatInstanceLock::socketPath() { return LatPaths::runtimeDir() + QStringLiteral("/lattimo.socket"); }

namespace {

// The id the holder wrote; 0 when there is none yet or it doesn't read as one.
qint64 pidIn(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    qint64 pid = 0;
    if (n > 0)
        std::from_chars(text, text + n, pid);
    return pid;
}

// `path` as a local socket address; false when it is too long for one.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), address.sun_path);
    return true;
}

bool samePath(int fd, const QByteArray& path)
{
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

// The holder's side of the hand-over: the listening socket and the connections of second
// starts that haven't finished asking yet.
struct LatInstanceLock::Listener
{
    struct Caller
    {
        int fd = -1;
        QByteArray asked;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    // A second start writes one short line at once; more than this is not one of ours.
    static constexpr int maxRequest = 64;
    // Callers still asking at one time.
    static constexpr size_t maxCallers = 8;

    ~Listener()
    {
        for (Caller& caller : callers) {
            caller.notifier.reset();
            ::close(caller.fd);
        }
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(path.constData());
    }

    void accept()
    {
        for (;;) {
            const int caller = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (caller < 0)
                return;
            // The folder is ours alone; a caller of another user is refused all the same.
            ucred peer = {};
            socklen_t size = sizeof peer;
            if (::getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
                ::close(caller);
                continue;
            }
            // A caller that connected and never asked makes room for a new one.
            if (callers.size() >= maxCallers)
                drop(callers.begin());
            callers.push_back({caller, {}, std::make_unique<QSocketNotifier>(caller, QSocketNotifier::Read)});
            auto it = std::prev(callers.end());
            QObject::connect(it->notifier.get(), &QSocketNotifier::activated, it->notifier.get(),
                             [this, it] { read(it); });
        }
    }

    void drop(std::list<Caller>::iterator it)
    {
        // The notifier may be inside its own signal: it goes once the event loop is back.
        it->notifier->setEnabled(false);
        it->notifier.release()->deleteLater();
        ::close(it->fd);
        callers.erase(it);
    }

    void read(std::list<Caller>::iterator it)
    {
        char buffer[maxRequest];
        const ssize_t n = ::read(it->fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n > 0)
            it->asked.append(buffer, n);
        const bool complete = it->asked.endsWith('\n');
        if (!complete && n > 0 && it->asked.size() < maxRequest)
            return;
        if (it->asked == showRequest) {
            show();
            [[maybe_unused]] const ssize_t wrote = ::send(it->fd, shownReply, sizeof shownReply - 1, MSG_NOSIGNAL);
        }
        drop(it);
    }

    int fd = -1;
    QByteArray path;
    std::function<void()> show;
    std::unique_ptr<QSocketNotifier> notifier;
    std::list<Caller> callers;
};

LatInstanceLock::LatInstanceLock() = default;

LatInstanceLock::Result LatInstanceLock::acquire()
{
    m_dir = LatPaths::runtimeDir();
    if (m_dir.isEmpty()) {
        m_error = QStringLiteral("no folder of its own for the instance lock (XDG_RUNTIME_DIR, the cache folder "
                                 "and the temporary folder can't be used)");
        return Result::failed;
    }
    const QString lockPath = m_dir + QStringLiteral("/lattimo.lock");
    const QString dir = m_dir;
    const QByteArray path = QFile::encodeName(lockPath);
    // The file is removed at exit; a start that opened it just before then locks a file that
    // no longer has the name, so it opens the name again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            m_error = errno == EACCES || errno == EPERM ? QStringLiteral("no permission to write in %1").arg(dir)
                                                        : QStringLiteral("can't create %1").arg(lockPath);
            return Result::failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            // The holder writes its id just after taking the lock; give it a moment.
            for (int look = 0; held && look < 20 && (m_otherPid = pidIn(fd)) == 0; ++look)
                ::usleep(2000);
            ::close(fd);
            if (!held) {
                m_error = QStringLiteral("can't lock %1").arg(lockPath);
                return Result::failed;
            }
            return Result::heldByOther;
        }
        if (!samePath(fd, path)) {
            ::close(fd);
            continue;
        }
        // Only for the message of a second start: the lock itself is the kernel's, so nothing
        // here needs to reach the disk before the start goes on.
        // A failed write leaves the lock in force; a second start then names no process.
        const std::string pid = std::to_string(::getpid()) + '\n';
        if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
            const ssize_t wrote = ::pwrite(fd, pid.data(), pid.size(), 0);
        m_fd = fd;
        return Result::acquired;
    }
    m_error = QStringLiteral("can't lock %1").arg(lockPath);
    return Result::failed;
}

bool LatInstanceLock::listen(std::function<void()> show)
{
    if (m_fd < 0 || m_listener)
        return false;
    const QString path = m_dir + QStringLiteral("/lattimo.socket");
    sockaddr_un address;
    if (!socketAddress(path, address)) {
        m_error = QStringLiteral("the path %1 is too long for a socket").arg(path);
        return false;
    }
    auto listener = std::make_unique<Listener>();
    listener->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener->fd < 0) {
        m_error = QStringLiteral("can't make a socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A socket left by a copy that was killed: holding the lock, we are the only one who may
    // listen here.
    ::unlink(address.sun_path);
    if (::bind(listener->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener->fd, 16) != 0) {
        m_error = QStringLiteral("can't listen on %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    listener->path = address.sun_path;
    listener->show = std::move(show);
    listener->notifier = std::make_unique<QSocketNotifier>(listener->fd, QSocketNotifier::Read);
    Listener* raw = listener.get();
    QObject::connect(listener->notifier.get(), &QSocketNotifier::activated, listener->notifier.get(),
                     [raw] { raw->accept(); });
    m_listener = std::move(listener);
    return true;
}

bool LatInstanceLock::handOver(int timeoutMs)
{
    sockaddr_un address;
    if (m_dir.isEmpty() || !socketAddress(m_dir + QStringLiteral("/lattimo.socket"), address)) {
        m_error = QStringLiteral("no socket to reach it through");
        return false;
    }
    // Local, and the holder accepts from its event loop: a copy that is stuck doesn't answer,
    // so every step waits at most timeoutMs.
    const timeval limit = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const auto errorText = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    // The holder listens just after taking the lock; a start that comes in between waits for it.
    int fd = -1;
    for (int attempt = 0; attempt < 40; ++attempt) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            m_error = QStringLiteral("can't make a socket: %1").arg(errorText());
            return false;
        }
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        m_error = QStringLiteral("can't reach it: %1").arg(errorText());
        const bool again = errno == ENOENT || errno == ECONNREFUSED;
        ::close(fd);
        fd = -1;
        if (!again)
            return false;
        ::usleep(25000);
    }
    if (fd < 0)
        return false;
    bool shown = false;
    if (::send(fd, showRequest, sizeof showRequest - 1, MSG_NOSIGNAL) != ssize_t(sizeof showRequest - 1)) {
        m_error = QStringLiteral("can't ask it: %1").arg(errorText());
    } else {
        QByteArray reply;
        char buffer[32];
        ssize_t n = 0;
        while (!reply.contains('\n') && reply.size() < qsizetype(sizeof buffer)
               && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, n);
        shown = reply == shownReply;
        if (!shown)
            m_error = n < 0 ? QStringLiteral("no answer: %1").arg(errorText()) : QStringLiteral("it didn't answer");
    }
    ::close(fd);
    return shown;
}

LatInstanceLock::~LatInstanceLock()
{
    // The socket goes first: a start that finds no listener finds the lock free soon after.
    m_listener.reset();
    if (m_fd < 0)
        return;
    // Removed while still held, so no other start can lock this file after we let go.
    ::unlink(QFile::encodeName(m_dir + QStringLiteral("/lattimo.lock")).constData());
    ::close(m_fd);
}
