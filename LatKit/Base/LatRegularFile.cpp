#include "Base/LatRegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool LatRegularFile::isRegularFile(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool LatRegularFile::isReadable(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    return ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes
           && ::access(name.constData(), R_OK) == 0;
}

namespace {

struct Closer
{
    int fd;
    ~Closer() { ::close(fd); }
};

// Checked before opening, because opening some devices already has an effect; checked again
// on the open descriptor, because the name may have changed in between. The open doesn't
// block: a FIFO without a writer would otherwise wait for one. -1 when it isn't a regular file.
int openRegular(const QString& path, struct stat& info)
{
    if (!LatRegularFile::isRegularFile(path))
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One read call, made again while a signal interrupts it: what it returned at last.
template <typename Read>
ssize_t readUninterrupted(Read read)
{
    for (;;) {
        const ssize_t got = read();
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

std::optional<LatRegularFile::Contents> LatRegularFile::read(const QString& path, qint64 maxBytes)
{
    struct stat info;
    const int fd = openRegular(path, info);
    if (fd < 0)
        return std::nullopt;
    const Closer closer{fd};
    if (info.st_size > maxBytes)
        return std::nullopt;

    // Read to the end rather than trusting the size: the file may grow while it is read.
    Contents contents;
    contents.permissions = unsigned(info.st_mode) & 0777u;
    contents.bytes.resize(qsizetype(info.st_size) + 1);
    qsizetype total = 0;
    for (;;) {
        if (total == contents.bytes.size()) {
            if (total > maxBytes)
                return std::nullopt;
            contents.bytes.resize(std::min<qsizetype>(total * 2 + 4096, qsizetype(maxBytes) + 1));
        }
        const ssize_t got = readUninterrupted(
            [&] { return ::read(fd, contents.bytes.data() + total, size_t(contents.bytes.size() - total)); });
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxBytes)
        return std::nullopt;
    contents.bytes.truncate(total);
    return contents;
}

std::optional<QByteArray> LatRegularFile::tail(const QString& path, qint64 maxBytes)
{
    struct stat info;
    const int fd = openRegular(path, info);
    if (fd < 0)
        return std::nullopt;
    const Closer closer{fd};
    const qint64 start = std::max<qint64>(0, qint64(info.st_size) - std::max<qint64>(0, maxBytes));
    QByteArray bytes(qsizetype(info.st_size - start), Qt::Uninitialized);
    qsizetype total = 0;
    // A file that shrinks meanwhile gives what is there.
    while (total < bytes.size()) {
        const ssize_t got = readUninterrupted(
            [&] { return ::pread(fd, bytes.data() + total, size_t(bytes.size() - total), off_t(start + total)); });
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(total);
    return bytes;
}
