#include "Core/App/LatInstanceLock.h"

#include "Core/App/LatPaths.h"

#include <QDir>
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

QString LatInstanceLock::settingsLockFilePath() { return LatPaths::appSupportDir() + QStringLiteral("/lattimo.lock"); }
QString LatInstanceLock::lockFilePath() { return LatPaths::runtimeDir() + QStringLiteral("/lattimo.lock"); }
QString LatInstanceLock::socketPath() { return LatPaths::runtimeDir() + QStringLiteral("/lattimo.socket"); }

namespace {

// What a holder writes into its lock files: its id and its socket's path, a line each (a socket's
// path is at most 107 bytes).
constexpr int maxRecord = 160;

// What the holder wrote. It writes just after taking the lock: a start that finds the lock held
// gives it a moment to write both lines.
QByteArray recordIn(int fd)
{
    QByteArray record;
    for (int look = 0; look < 20; ++look) {
        char text[maxRecord];
        const ssize_t n = ::pread(fd, text, sizeof text, 0);
        record = n > 0 ? QByteArray(text, n) : QByteArray();
        if (record.count('\n') >= 2)
            break;
        ::usleep(2000);
    }
    return record;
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

QString modeText(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(4, u'0'); }

struct LockAttempt
{
    enum Outcome { taken, held, cantOpen, untrusted, cantLock };
    LockAttempt(Outcome outcome, int fd = -1, int error = 0) : outcome(outcome), fd(fd), error(error) {}
    Outcome outcome;
    int fd = -1;       // taken: the open file, locked from now on
    int error = 0;     // cantOpen, cantLock: errno
    QString why;       // untrusted
    QByteArray record; // held: what the holder wrote
};

// Takes the lock on the file at `name`, created when missing (0600).
LockAttempt lockFile(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    // The file is removed at exit; a start that opened it just before then locks a file that
    // no longer has the name, so it opens the name again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Non-blocking: whatever stands at the name is opened only to be looked at.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return LockAttempt(LockAttempt::cantOpen, -1, errno);
        // Another user's file may be held by any process of theirs, which would pass for a
        // running Lattimo.
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            LockAttempt refused(LockAttempt::untrusted);
            refused.why = !S_ISREG(st.st_mode)
                              ? QStringLiteral("%1 is not a plain file").arg(name)
                              : QStringLiteral("%1 belongs to another user (uid %2)").arg(name).arg(st.st_uid);
            return refused;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            LockAttempt other(errno == EWOULDBLOCK ? LockAttempt::held : LockAttempt::cantLock, -1, errno);
            if (other.outcome == LockAttempt::held)
                other.record = recordIn(fd);
            ::close(fd);
            return other;
        }
        if (samePath(fd, path))
            return LockAttempt(LockAttempt::taken, fd);
        ::close(fd);
    }
    return LockAttempt(LockAttempt::cantLock, -1, EAGAIN);
}

// Why the support folder isn't trusted with the lock; empty when it is, or when it can't hold
// one at all (`usable` false: missing, or not a folder).
QString supportFolderDistrust(const QString& dir, bool& usable)
{
    struct stat st = {};
    usable = ::stat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!usable)
        return {};
    if (st.st_uid != ::geteuid())
        return QStringLiteral("the support folder %1 belongs to another user (uid %2)").arg(dir).arg(st.st_uid);
    // Where every user has a group of their own, the umask (002) makes each folder writable by
    // that group: the user alone. Another group's members could leave a lock file there.
    if ((st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != ::getegid()))
        return QStringLiteral("the support folder %1 can be written by other users (mode %2)")
            .arg(dir, modeText(st.st_mode));
    return {};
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
            if (::getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != callerUid) {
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
    uid_t callerUid = 0;
    std::function<void()> show;
    std::unique_ptr<QSocketNotifier> notifier;
    std::list<Caller> callers;
};

LatInstanceLock::LatInstanceLock() : m_callerUid(::geteuid()) {}

LatInstanceLock::Result LatInstanceLock::acquire()
{
    m_untrusted.clear();
    const QString onlyTheRuntimeLock = QStringLiteral(", so no lock there is trusted; the runtime folder's alone keeps "
                                                      "this copy the only one");
    // The settings' lock first: a start finds it whatever its environment.
    const QString support = LatPaths::appSupportDir();
    // Made here, before the settings are read, so that even the first start of all holds it.
    QDir().mkpath(support);
    bool usable = false;
    const QString distrust = supportFolderDistrust(support, usable);
    if (!distrust.isEmpty())
        m_untrusted << distrust + onlyTheRuntimeLock;
    if (usable && distrust.isEmpty()) {
        const QString settingsLock = settingsLockFilePath();
        const LockAttempt settings = lockFile(settingsLock);
        switch (settings.outcome) {
        case LockAttempt::taken: m_settingsLock = {settings.fd, QFile::encodeName(settingsLock)}; break;
        case LockAttempt::held: takeRecord(settings.record); return Result::heldByOther;
        case LockAttempt::untrusted: m_untrusted << settings.why + onlyTheRuntimeLock; break;
        // A folder that can't be written (read-only, full) saves no settings either; the runtime
        // lock alone decides.
        case LockAttempt::cantOpen:
        case LockAttempt::cantLock: break;
        }
    }

    const QString dir = LatPaths::runtimeDir(&m_untrusted);
    if (dir.isEmpty()) {
        release(m_settingsLock);
        m_error = QStringLiteral("no folder of its own for the instance lock (XDG_RUNTIME_DIR, the cache folder "
                                 "and the temporary folder can't be used)");
        return Result::failed;
    }
    const QString lockPath = dir + QStringLiteral("/lattimo.lock");
    const LockAttempt runtime = lockFile(lockPath);
    if (runtime.outcome != LockAttempt::taken)
        release(m_settingsLock);
    switch (runtime.outcome) {
    case LockAttempt::taken: break;
    case LockAttempt::held:
        takeRecord(runtime.record);
        // A copy of a version that wrote only its id listens beside its lock.
        if (m_socket.isEmpty())
            m_socket = dir + QStringLiteral("/lattimo.socket");
        return Result::heldByOther;
    case LockAttempt::cantOpen:
        m_error = runtime.error == EACCES || runtime.error == EPERM
                      ? QStringLiteral("no permission to write in %1").arg(dir)
                      : QStringLiteral("can't create %1").arg(lockPath);
        return Result::failed;
    case LockAttempt::untrusted: m_error = runtime.why; return Result::failed;
    case LockAttempt::cantLock: m_error = QStringLiteral("can't lock %1").arg(lockPath); return Result::failed;
    }
    m_runtimeLock = {runtime.fd, QFile::encodeName(lockPath)};
    m_socket = dir + QStringLiteral("/lattimo.socket");

    // Only for a second start's message and hand-over: the locks themselves are the kernel's,
    // so nothing here needs to reach the disk before the start goes on. A failed write leaves
    // the lock in force; a second start then can't name or reach this copy.
    const QByteArray record = QByteArray::number(qint64(::getpid())) + '\n' + QFile::encodeName(m_socket) + '\n';
    for (const Held* lock : {&m_settingsLock, &m_runtimeLock}) {
        if (lock->fd >= 0 && ::ftruncate(lock->fd, 0) == 0) [[maybe_unused]]
            const ssize_t wrote = ::pwrite(lock->fd, record.constData(), size_t(record.size()), 0);
    }
    return Result::acquired;
}

void LatInstanceLock::takeRecord(const QByteArray& record)
{
    const QList<QByteArray> lines = record.split('\n');
    m_otherPid = 0;
    std::from_chars(lines.first().cbegin(), lines.first().cend(), m_otherPid);
    // A path only when its line is complete.
    m_socket = lines.size() > 2 ? QFile::decodeName(lines.at(1)) : QString();
}

void LatInstanceLock::release(Held& lock)
{
    if (lock.fd < 0)
        return;
    // Removed while still held, so no other start can lock this file after we let go; not when
    // the name has come to stand for another file.
    if (samePath(lock.fd, lock.path))
        ::unlink(lock.path.constData());
    ::close(lock.fd);
    lock = {};
}

bool LatInstanceLock::listen(std::function<void()> show)
{
    if (m_runtimeLock.fd < 0 || m_listener)
        return false;
    const QString path = m_socket;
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
    listener->callerUid = m_callerUid;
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
    if (m_socket.isEmpty() || !socketAddress(m_socket, address)) {
        m_error = QStringLiteral("it named no socket to reach it through");
        return false;
    }
    // Local, and the holder accepts from its event loop: a copy that is stuck doesn't answer,
    // so every step waits at most timeoutMs.
    const timeval limit = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const auto errorText = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    // The holder listens just after taking the lock; a start that comes in between waits for it.
    int fd = -1;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Only this user's socket is asked: another user's in its place could answer anything.
        struct stat st = {};
        if (::lstat(address.sun_path, &st) == 0 && (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())) {
            m_error = !S_ISSOCK(st.st_mode) ? QStringLiteral("%1 is not a socket").arg(m_socket)
                                            : QStringLiteral("its socket %1 belongs to another user (uid %2), so it "
                                                             "isn't asked")
                                                  .arg(m_socket)
                                                  .arg(st.st_uid);
            return false;
        }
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
    // Nor is a listener of another user's told anything, whoever made the socket.
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        m_error = QStringLiteral("its socket %1 is answered by a process of another user (uid %2), so it isn't asked")
                      .arg(m_socket)
                      .arg(peer.uid);
        ::close(fd);
        return false;
    }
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
    // The socket goes first: a start that finds no listener finds the locks free soon after.
    m_listener.reset();
    release(m_runtimeLock);
    release(m_settingsLock);
}
