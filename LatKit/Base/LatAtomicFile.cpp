#include "Base/LatAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(const char* step, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(error)));
}

// The file a chain of links at `path` ends in (or `path` itself). A dangling link gives the
// name it points to, so the file is created there, as an editor would.
QString resolvedTarget(const QString& path)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
        if (current.isEmpty())
            return path;
    }
    return current;
}

} // namespace

bool LatAtomicFile::write(const QString& path, const QByteArray& bytes, const Options& options, QString* error)
{
    auto fail = [error](QString why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));

    const QString target = options.links == Links::Follow ? resolvedTarget(path) : path;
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
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = folder + "/." + QFile::encodeName(targetInfo.fileName()) + '.'
                   + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errnoText("create", errno));
    }
    if (fd < 0)
        return fail(QStringLiteral("create: no free temporary name"));

    auto abandon = [&](const char* step, int savedErrno) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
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
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("close", errno);
    if (options.keepExisting) {
        // The rename that never replaces; where the file system can't do that, a hard link,
        // which fails on an existing name just the same.
        if (::renameat2(AT_FDCWD, tempName.constData(), AT_FDCWD, targetName.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return abandon("rename", errno);
        if (::link(tempName.constData(), targetName.constData()) != 0)
            return abandon("link", errno);
        ::unlink(tempName.constData());
        return true;
    }
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        return abandon("rename", errno);
    return true;
}
