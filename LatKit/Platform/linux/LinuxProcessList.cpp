#include "Platform/linux/LinuxProcessList.h"

#include "Platform/LatService.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Parses a decimal field; false when it isn't one.
bool parseNumber(const char* begin, const char* end, quint64& value)
{
    if (begin == end)
        return false;
    value = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + quint64(*p - '0');
    }
    return true;
}

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<LatProcessInfo> LinuxProcessList::parseStat(qint64 pid, const char* text, qsizetype length)
{
    // "pid (comm) state ppid pgrp … starttime …": the name may hold spaces and parentheses,
    // so it runs from the first "(" to the last ")".
    const char* end = text + length;
    const char* open = static_cast<const char*>(std::memchr(text, '(', size_t(length)));
    const char* close = nullptr;
    for (const char* p = end; p != text; --p) {
        if (p[-1] == ')') {
            close = p - 1;
            break;
        }
    }
    if (!open || !close || close < open)
        return std::nullopt;

    LatProcessInfo info;
    info.pid = pid;
    info.name = QString::fromUtf8(open + 1, close - open - 1);
    // Fields after the name, numbered as proc(5) numbers them: 3 is the state.
    int field = 3;
    const char* p = close + 1;
    while (p < end && field <= 22) {
        while (p < end && *p == ' ')
            ++p;
        const char* start = p;
        while (p < end && *p != ' ' && *p != '\n')
            ++p;
        // A zombie has ended; it only waits for its parent to collect its status.
        if (field == 3 && (p - start != 1 || *start == 'Z' || *start == 'X' || *start == 'x'))
            return std::nullopt;
        quint64 value = 0;
        if (field == 4 || field == 5 || field == 22) {
            if (!parseNumber(start, p, value))
                return std::nullopt;
            if (field == 4)
                info.parentPid = qint64(value);
            else if (field == 5)
                info.processGroup = qint64(value);
            else
                info.startTime = value;
        }
        ++field;
    }
    if (field <= 22)
        return std::nullopt;
    return info;
}

LinuxProcessList::LinuxProcessList(QByteArray procRoot) : m_procRoot(std::move(procRoot)) {}

std::optional<LatProcessInfo> LinuxProcessList::read(qint64 pid, const QByteArray& procRoot)
{
    const QByteArray path = procRoot + '/' + QByteArray::number(pid) + "/stat";
    Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    // The files of /proc/<pid> belong to the process's user.
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0 || st.st_uid != ::getuid())
        return std::nullopt;
    char buffer[1024];
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n <= 0)
        return std::nullopt;
    return parseStat(pid, buffer, n);
}

QList<LatProcessInfo> LinuxProcessList::processes() const
{
    QList<LatProcessInfo> list;
    DIR* dir = ::opendir(m_procRoot.constData());
    if (!dir)
        return list;
    std::vector<qint64> pids;
    pids.reserve(512);
    while (const dirent* entry = ::readdir(dir)) {
        quint64 pid = 0;
        if (parseNumber(entry->d_name, entry->d_name + std::strlen(entry->d_name), pid) && pid > 0)
            pids.push_back(qint64(pid));
    }
    ::closedir(dir);
    std::sort(pids.begin(), pids.end());
    list.reserve(qsizetype(pids.size()));
    for (const qint64 pid : pids) {
        if (auto info = read(pid, m_procRoot))
            list.append(std::move(*info));
    }
    return list;
}

QString LinuxProcessList::executableOf(qint64 pid) const
{
    return QFile::symLinkTarget(QFile::decodeName(m_procRoot) + QStringLiteral("/%1/exe").arg(pid));
}

bool LinuxProcessList::terminate(const LatProcessInfo& process)
{
    if (process.pid <= 0)
        return false;
    // Holding a pidfd pins the process: if it ends after the check, the signal goes nowhere
    // instead of to a newcomer with the same id.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(process.pid), 0));
    const Fd holder(pidfd);
    if (pidfd < 0 && errno != ENOSYS)
        return false;
    const auto now = read(process.pid, m_procRoot);
    if (!now || now->name != process.name || now->startTime != process.startTime)
        return false;
    if (pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) == 0;
    return ::kill(pid_t(process.pid), SIGTERM) == 0;
}

LatProcessListService& LatProcessListService::shared() { return LatService<LatProcessListService>::get(); }

std::unique_ptr<LatProcessListService> LatProcessListService::makeDefault()
{
    return std::make_unique<LinuxProcessList>();
}
