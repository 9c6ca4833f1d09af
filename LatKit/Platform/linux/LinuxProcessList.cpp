#include "Platform/linux/LinuxProcessList.h"

#include "Platform/LatService.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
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

namespace {

// The stat files held open between listings: at most a quarter of the descriptors this process
// may open, and never more than 256.
qsizetype heldLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 256;
    return qsizetype(std::min<rlim_t>(256, limit.rlim_cur / 4));
}

// Reads an open stat file afresh; nothing when the file no longer belongs to this user, its
// process has ended (an open /proc file then fails to read, and no longer has a link), or it
// has become a zombie.
std::optional<LatProcessInfo> readStat(int fd, qint64 pid, uid_t uid)
{
    // The files of /proc/<pid> belong to the process's user, as it is now.
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || st.st_uid != uid || st.st_nlink == 0)
        return std::nullopt;
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return std::nullopt;
    return LinuxProcessList::parseStat(pid, buffer, n);
}

} // namespace

LinuxProcessList::LinuxProcessList(QByteArray procRoot) : m_procRoot(std::move(procRoot)), m_heldLimit(heldLimit()) {}

LinuxProcessList::~LinuxProcessList()
{
    for (const int fd : std::as_const(m_held))
        ::close(fd);
}

std::optional<LatProcessInfo> LinuxProcessList::read(qint64 pid, const QByteArray& procRoot)
{
    const QByteArray path = procRoot + '/' + QByteArray::number(pid) + "/stat";
    Fd fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    return readStat(fd.get(), pid, ::getuid());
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
    std::sort(pids.begin(), pids.end());
    list.reserve(qsizetype(pids.size()));
    const int root = ::dirfd(dir);
    const uid_t uid = ::getuid();
    QHash<qint64, int> held;
    held.reserve(m_held.size() + 16);
    char name[64];
    for (const qint64 pid : pids) {
        // A process seen before is read through the file kept open for it: one read and one
        // look at its owner, instead of finding, opening and closing the file each time.
        if (const auto kept = m_held.constFind(pid); kept != m_held.constEnd()) {
            const int fd = *kept;
            m_held.erase(kept);
            if (auto info = readStat(fd, pid, uid)) {
                held.insert(pid, fd);
                list.append(std::move(*info));
                continue;
            }
            // Ended (and perhaps its id taken again), a zombie, or no longer this user's.
            ::close(fd);
        }
        // Another user's process (most of the system's) is passed over by its folder's owner.
        std::snprintf(name, sizeof name, "%lld", static_cast<long long>(pid));
        struct stat st = {};
        if (::fstatat(root, name, &st, 0) != 0 || st.st_uid != uid)
            continue;
        std::snprintf(name, sizeof name, "%lld/stat", static_cast<long long>(pid));
        const int fd = ::openat(root, name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        auto info = readStat(fd, pid, uid);
        if (info && held.size() < m_heldLimit)
            held.insert(pid, fd);
        else
            ::close(fd);
        if (info)
            list.append(std::move(*info));
    }
    ::closedir(dir);
    // Whatever is left belongs to processes that have ended.
    for (const int fd : std::as_const(m_held))
        ::close(fd);
    m_held = std::move(held);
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
