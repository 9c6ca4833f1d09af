#include "Core/App/LatInstanceLock.h"

#include "Core/App/LatPaths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString LatInstanceLock::lockFilePath() { return LatPaths::appSupportDir() + QStringLiteral("/lattimo.lock"); }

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

bool samePath(int fd, const QByteArray& path)
{
    struct stat opened = {}, named = {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

} // namespace

LatInstanceLock::Result LatInstanceLock::acquire()
{
    const QString dir = LatPaths::appSupportDir();
    if (!QDir().mkpath(dir)) {
        m_error = QStringLiteral("can't create the folder %1").arg(dir);
        return Result::failed;
    }
    const QByteArray path = QFile::encodeName(lockFilePath());
    // The file is removed at exit; a start that opened it just before then locks a file that
    // no longer has the name, so it opens the name again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            m_error = errno == EACCES || errno == EPERM ? QStringLiteral("no permission to write in %1").arg(dir)
                                                        : QStringLiteral("can't create %1").arg(lockFilePath());
            return Result::failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            // The holder writes its id just after taking the lock; give it a moment.
            for (int look = 0; held && look < 20 && (m_otherPid = pidIn(fd)) == 0; ++look)
                ::usleep(2000);
            ::close(fd);
            if (!held) {
                m_error = QStringLiteral("can't lock %1").arg(lockFilePath());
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
    m_error = QStringLiteral("can't lock %1").arg(lockFilePath());
    return Result::failed;
}

LatInstanceLock::~LatInstanceLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no other start can lock this file after we let go.
    ::unlink(QFile::encodeName(lockFilePath()).constData());
    ::close(m_fd);
}
