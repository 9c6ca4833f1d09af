#include "Core/Engine/LatEngineOutputLog.h"
#include "Base/LatAtomicFile.h"
#include "Base/LatRegularFile.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace {

// One read of the pipe: its default capacity.
constexpr size_t chunk = 64 * 1024;

} // namespace

LatEngineOutputLog::LatEngineOutputLog(qint64 limit)
    : m_limit(std::max<qint64>(1, limit)), m_buffer(std::make_unique<char[]>(chunk))
{}

LatEngineOutputLog::~LatEngineOutputLog() { endRun(); }

QString LatEngineOutputLog::previousFile(const QString& logFile) { return logFile + QStringLiteral(".1"); }

int LatEngineOutputLog::beginRun(std::unique_ptr<QFile> log)
{
    endRun();
    int pipe[2];
    if (!log || ::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return -1;
    }
    // The GUI thread reads what is left at an exit (settle()) and must never wait for more.
    ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
    {
        std::lock_guard lock(m_mutex);
        struct stat info;
        const bool known = ::fstat(log->handle(), &info) == 0;
        m_rotates = known && S_ISREG(info.st_mode);
        m_size = known ? qint64(info.st_size) : 0;
        m_file = std::move(log);
        m_written = 0;
        m_saidFailure = false;
        m_input = pipe[0];
        m_wake = wake;
    }
    m_thread = std::thread([this] { relay(); });
    return pipe[1];
}

void LatEngineOutputLog::endRun()
{
    if (m_thread.joinable()) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    std::lock_guard lock(m_mutex);
    for (int* fd : {&m_input, &m_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

quint64 LatEngineOutputLog::settle()
{
    // Waits at most for the one chunk the thread may be appending.
    std::lock_guard lock(m_mutex);
    if (m_input < 0)
        return m_written;
    // Only what is there now: a stray helper of the engine that keeps writing can't hold the
    // GUI thread here.
    int available = 0;
    if (::ioctl(m_input, FIONREAD, &available) != 0)
        return m_written;
    while (available > 0) {
        const ssize_t got = pump(size_t(available));
        if (got <= 0)
            break;
        available -= int(got);
    }
    return m_written;
}

void LatEngineOutputLog::relay()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_rotates && m_size > m_limit)
            rotate();
    }
    // m_input and m_wake stay as they are while this thread runs: endRun() joins it first.
    for (;;) {
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_input, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        std::lock_guard lock(m_mutex);
        const ssize_t got = pump(chunk);
        // The end of the stream (every writer gone) or a broken pipe; EAGAIN when settle()
        // took the bytes first.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return;
    }
}

ssize_t LatEngineOutputLog::pump(size_t most)
{
    const ssize_t got = ::read(m_input, m_buffer.get(), std::min(most, chunk));
    if (got > 0)
        append(m_buffer.get(), got);
    return got;
}

void LatEngineOutputLog::append(const char* data, qint64 size)
{
    while (size > 0) {
        qint64 take = size;
        if (m_rotates && m_size + size > m_limit) {
            // The whole lines that still fit stay in this file; a line longer than a whole
            // file is cut where the file is full.
            const qint64 room = std::max<qint64>(0, m_limit - m_size);
            const void* lineEnd = room > 0 ? ::memrchr(data, '\n', size_t(std::min(room, size))) : nullptr;
            take = lineEnd ? static_cast<const char*>(lineEnd) - data + 1 : (m_size == 0 ? room : 0);
        }
        qint64 done = 0;
        while (done < take) {
            const ssize_t wrote = ::write(m_file->handle(), data + done, size_t(take - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                // A full disk: the engine runs on, its output is lost until there is room.
                if (!m_saidFailure)
                    qCWarning(lcEngine).noquote()
                        << QStringLiteral("the engine's output can't be written to %1 (%2)")
                               .arg(m_file->fileName(), QString::fromLocal8Bit(std::strerror(errno)));
                m_saidFailure = true;
                return;
            }
            done += wrote;
        }
        m_size += done;
        m_written += quint64(done);
        data += take;
        size -= take;
        if (size > 0)
            rotate();
    }
}

void LatEngineOutputLog::rotate()
{
    const QString name = m_file->fileName();
    const QString previous = previousFile(name);
    if (m_size > m_limit) {
        // Larger than this log ever lets it grow: left by a version that kept no limit, where a
        // flood once wrote gigabytes. Only its last lines become the previous file.
        if (auto tail = LatRegularFile::tail(name, m_limit)) {
            if (const qsizetype lineEnd = tail->indexOf('\n'); lineEnd >= 0 && lineEnd + 1 < tail->size())
                tail->remove(0, lineEnd + 1);
            LatAtomicFile::write(previous, *tail);
        }
    } else if (::rename(QFile::encodeName(name).constData(), QFile::encodeName(previous).constData()) == 0) {
        auto fresh = std::make_unique<QFile>(name);
        if (fresh->open(m_file->openMode())) {
            m_file = std::move(fresh);
            m_size = 0;
            return;
        }
    }
    // Emptied in place: what it held is the previous file now, or can't be kept; either way
    // the limit holds.
    const int error = errno;
    if (::ftruncate(m_file->handle(), 0) == 0) {
        m_size = 0;
        return;
    }
    // Neither: appended without a limit, as before there was one, rather than lost.
    qCWarning(lcEngine).noquote() << QStringLiteral("the engine's output log %1 can't be kept to its limit (%2)")
                                         .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    m_rotates = false;
}
