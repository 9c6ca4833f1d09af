#include "Base/LatAtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFiles, "lattimo.files")

namespace {

// "Read-only file system (create)": the system's words first, since a window may show them.
QString errnoText(const char* step, int error)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(error)), QLatin1String(step));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// A link's target as a path: relative targets count from the link's own folder.
std::optional<QString> readLink(const QString& link)
{
    const QByteArray name = QFile::encodeName(link);
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(name.constData(), buffer.data(), size_t(buffer.size()));
    if (length <= 0 || length >= buffer.size())
        return std::nullopt;
    const QString target = QFile::decodeName(buffer.left(qsizetype(length)));
    if (QDir::isAbsolutePath(target))
        return target;
    return QFileInfo(link).absolutePath() + QLatin1Char('/') + target;
}

struct FailureLog
{
    QMutex mutex;
    QHash<QString, QString> lastReason; // by file
    QSet<QString> saidFolders;
};

FailureLog& failureLog()
{
    // Never freed: writers on other threads may still report while the process ends.
    static auto* log = new FailureLog;
    return *log;
}

} // namespace

std::optional<QString> LatAtomicFile::target(const QString& path, Links links, QString* error)
{
    auto refuse = [&](QString why) -> std::optional<QString> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    QString current = path;
    // The kernel's own limit on a chain of links.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat info;
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0)
            return current; // nothing there (a dangling link names it): created there
        if (S_ISREG(info.st_mode))
            return current;
        if (S_ISLNK(info.st_mode)) {
            if (links == Links::Replace && hops == 0)
                return current; // the link itself goes
            const auto next = readLink(current);
            if (!next)
                return refuse(QStringLiteral("%1 is a link that can't be read").arg(current));
            current = *next;
            continue;
        }
        if (current == path)
            return refuse(QStringLiteral("%1 is %2, not a regular file; left alone").arg(path, kindOf(info.st_mode)));
        return refuse(QStringLiteral("%1 links to %2, which is %3, not a regular file; left alone")
                          .arg(path, current, kindOf(info.st_mode)));
    }
    return refuse(QStringLiteral("%1 is a loop of links; left alone").arg(path));
}

void LatAtomicFile::noteFailure(const QString& path, const QString& why)
{
    FailureLog& log = failureLog();
    {
        QMutexLocker lock(&log.mutex);
        if (log.saidFolders.contains(QFileInfo(path).absolutePath()))
            return;
        auto it = log.lastReason.find(path);
        if (it != log.lastReason.end() && *it == why)
            return;
        log.lastReason.insert(path, why);
    }
    qCWarning(lcFiles).noquote() << QStringLiteral("%1 can't be written (%2)").arg(path, why);
}

void LatAtomicFile::noteUnwritableFolder(const QString& folder)
{
    FailureLog& log = failureLog();
    QMutexLocker lock(&log.mutex);
    log.saidFolders.insert(QFileInfo(folder).absoluteFilePath());
}

void LatAtomicFile::noteSuccess(const QString& path)
{
    FailureLog& log = failureLog();
    QMutexLocker lock(&log.mutex);
    if (log.lastReason.isEmpty())
        return;
    log.lastReason.remove(path);
}

QString LatAtomicFile::temporaryPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QLatin1Char('.');
}

bool LatAtomicFile::write(const QString& path, const QByteArray& bytes, const Options& options, QString* error)
{
    auto fail = [&](QString why) {
        // Only creating and finding something there is the answer the caller asked for.
        if (!(options.keepExisting && why == errnoText("create", EEXIST)))
            noteFailure(path, why);
        if (error)
            *error = std::move(why);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));

    QString refusal;
    const auto resolved = LatAtomicFile::target(path, options.links, &refusal);
    if (!resolved)
        return fail(refusal);
    const QString& target = *resolved;
    const QFileInfo targetInfo(target);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());

    std::optional<unsigned> mode = options.permissions;
    struct stat existing;
    const bool exists = ::lstat(targetName.constData(), &existing) == 0;
    if (options.keepExisting && exists)
        return fail(errnoText("create", EEXIST));
    if (!mode && exists && S_ISREG(existing.st_mode))
        mode = unsigned(existing.st_mode) & 07777u;

    // A fresh, unguessable name beside the target, created exclusively and never through a
    // link, so nothing planted in the folder can be written through.
    const QByteArray prefix = folder + '/' + QFile::encodeName(temporaryPrefix(targetInfo.fileName()));
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errnoText("create", errno));
    }
    if (fd < 0)
        return fail(QStringLiteral("create: no free temporary name"));
    // Held while the bytes are written and synced: the clean-up at start leaves a temporary
    // alone while anyone holds it (removeStaleTemporaries()).
    ::flock(fd, LOCK_EX);

    auto abandon = [&](const char* step, int savedErrno) {
        ::unlink(tempName.constData());
        if (fd >= 0)
            ::close(fd);
        return fail(errnoText(step, savedErrno));
    };

    if (mode && ::fchmod(fd, mode_t(*mode)) != 0)
        return abandon("chmod", errno);

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon("write", errno);
        }
        if (written == 0)
            return abandon("write", EIO);
        data += written;
        left -= written;
    }
    // Some file systems report a full disk or a lost device only here.
    if (::fdatasync(fd) != 0)
        return abandon("sync", errno);
    // Closing also lets go of the lock; what is left is the rename, a moment.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("close", errno);
    if (options.keepExisting) {
        // The rename that never replaces; where the file system can't do that, a hard link,
        // which fails on an existing name just the same.
        if (::renameat2(AT_FDCWD, tempName.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                return abandon("rename", errno);
            if (::link(tempName.constData(), targetName.constData()) != 0)
                return abandon("link", errno);
            ::unlink(tempName.constData());
        }
        noteSuccess(path);
        return true;
    }
    // What is at the target may have changed since it was looked at: never rename over
    // anything but a regular file or nothing (or, asked to, the link at the name itself).
    if (::lstat(targetName.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !(options.links == Links::Replace && S_ISLNK(existing.st_mode) && target == path))
        return abandon("rename", EEXIST);
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return abandon("rename", errno);
    noteSuccess(path);
    return true;
}

int LatAtomicFile::removeStaleTemporaries(const QString& folder, const QStringList& fileNames, int minimumAgeSeconds)
{
    const QDir dir(folder);
    QStringList patterns;
    for (const QString& name : fileNames)
        patterns.append(temporaryPrefix(name) + QStringLiteral("*.tmp"));
    const QStringList candidates = dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const QString& candidate : candidates) {
        const QByteArray name = QFile::encodeName(dir.filePath(candidate));
        struct stat before;
        if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
            continue;
        if (now - before.st_mtime < minimumAgeSeconds)
            continue; // may be a write in progress
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened;
        // Held by a writer (of this or another process): not abandoned.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == before.st_dev
            && opened.st_ino == before.st_ino && ::unlink(name.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    if (removed > 0)
        qCInfo(lcFiles).noquote()
            << QStringLiteral("removed %1 temporary file(s) left in %2 by an earlier run").arg(removed).arg(folder);
    return removed;
}

namespace {

void onFileSizeLimit(int) {}

} // namespace

void LatAtomicFile::catchFileSizeLimit()
{
    struct sigaction action = {};
    action.sa_handler = &onFileSizeLimit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
