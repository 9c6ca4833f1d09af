#include "Platform/linux/LinuxRunningApplications.h"
#include "Platform/LatService.h"
#include "Platform/RunningApplications.h"
#include "Platform/linux/LatDesktopEntry.h"
#include "Platform/linux/LinuxProcessList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct DesktopEntry
{
    QString id;
    QString name;
    QString icon;
    bool regular = true;
};

// The program an Exec line starts: its first word, past "env" and the VAR=value words after
// it. An env with options of its own is left as "env": what it runs can't be told safely.
QString programOf(const QStringList& words)
{
    bool afterEnv = false;
    for (const QString& word : words) {
        const QString name = QFileInfo(word).fileName();
        if (name == QLatin1String("env") && !afterEnv) {
            afterEnv = true;
            continue;
        }
        if (afterEnv && word.startsWith(u'-'))
            return QStringLiteral("env");
        if (afterEnv && word.contains(u'=') && !word.startsWith(u'/'))
            continue;
        return name;
    }
    return afterEnv ? QStringLiteral("env") : QString();
}

// Programs that run another program: a shell, an interpreter, a sandbox or a wrapper. Their
// processes are every program they run, so no entry may claim a process by their name; a
// version suffix ("python3.12", "perl5.36", "node18") counts as the same program.
bool isLauncher(const QString& program)
{
    static const QSet<QString> launchers = {
        // shells
        QStringLiteral("sh"),
        QStringLiteral("bash"),
        QStringLiteral("rbash"),
        QStringLiteral("dash"),
        QStringLiteral("ash"),
        QStringLiteral("zsh"),
        QStringLiteral("ksh"),
        QStringLiteral("mksh"),
        QStringLiteral("yash"),
        QStringLiteral("csh"),
        QStringLiteral("tcsh"),
        QStringLiteral("fish"),
        QStringLiteral("busybox"),
        // interpreters and runtimes
        QStringLiteral("python"),
        QStringLiteral("pythonw"),
        QStringLiteral("pypy"),
        QStringLiteral("perl"),
        QStringLiteral("ruby"),
        QStringLiteral("node"),
        QStringLiteral("nodejs"),
        QStringLiteral("deno"),
        QStringLiteral("bun"),
        QStringLiteral("gjs"),
        QStringLiteral("cjs"),
        QStringLiteral("seed"),
        QStringLiteral("lua"),
        QStringLiteral("luajit"),
        QStringLiteral("tclsh"),
        QStringLiteral("wish"),
        QStringLiteral("php"),
        QStringLiteral("java"),
        QStringLiteral("javaw"),
        QStringLiteral("mono"),
        QStringLiteral("dotnet"),
        QStringLiteral("electron"),
        QStringLiteral("wine"),
        QStringLiteral("Rscript"),
        // launchers, sandboxes and wrappers
        QStringLiteral("env"),
        QStringLiteral("flatpak"),
        QStringLiteral("flatpak-spawn"),
        QStringLiteral("snap"),
        QStringLiteral("bwrap"),
        QStringLiteral("firejail"),
        QStringLiteral("xdg-open"),
        QStringLiteral("gio"),
        QStringLiteral("gtk-launch"),
        QStringLiteral("exo-open"),
        QStringLiteral("kioclient"),
        QStringLiteral("sudo"),
        QStringLiteral("pkexec"),
        QStringLiteral("gksu"),
        QStringLiteral("gksudo"),
        QStringLiteral("kdesu"),
        QStringLiteral("nice"),
        QStringLiteral("ionice"),
        QStringLiteral("nohup"),
        QStringLiteral("setsid"),
        QStringLiteral("systemd-run"),
        QStringLiteral("stdbuf"),
        QStringLiteral("taskset"),
        QStringLiteral("chrt"),
        QStringLiteral("timeout"),
        QStringLiteral("torsocks"),
        QStringLiteral("proxychains"),
        QStringLiteral("gamemoderun"),
        QStringLiteral("prime-run"),
        QStringLiteral("optirun"),
        QStringLiteral("primusrun"),
        QStringLiteral("mangohud"),
        QStringLiteral("steam-run"),
        QStringLiteral("appimage-run"),
        QStringLiteral("distrobox"),
        QStringLiteral("toolbox"),
    };
    if (launchers.contains(program))
        return true;
    qsizetype end = program.size();
    while (end > 0 && (program[end - 1].isDigit() || program[end - 1] == u'.'))
        --end;
    return end > 0 && end < program.size() && launchers.contains(program.left(end));
}

qint64 modifiedNs(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The desktop entries of the applications folders in the XDG order (an earlier folder's entry
// wins for the same id), by the program they start (Exec, TryExec), by the window class they
// name (StartupWMClass) and by their file path. A launcher or interpreter is never a key. Reading every entry
// at each check would dominate the set-up check, so the index is kept until one of its folders
// changes (entries are installed and removed by adding or renaming files).
class DesktopIndex
{
public:
    QHash<QString, DesktopEntry> byProgram;
    QHash<QString, DesktopEntry> byWindowClass;
    QHash<QString, DesktopEntry> byPath;
    QHash<QString, DesktopEntry> byId;
    // Counts the rebuilds: what was learnt from an older index is stale.
    quint64 generation = 0;

    // The entry that starts this program, else the one whose window class names it.
    const DesktopEntry* find(const QString& program) const
    {
        if (program.isEmpty() || isLauncher(program))
            return nullptr;
        if (const auto found = byProgram.constFind(program); found != byProgram.constEnd())
            return &*found;
        const auto found = byWindowClass.constFind(program);
        return found == byWindowClass.constEnd() ? nullptr : &*found;
    }

    void refresh()
    {
        QStringList dataDirs = {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
        const QString xdgDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
        dataDirs += xdgDirs.split(u':', Qt::SkipEmptyParts);
        const QString locale = QLocale::system().name(); // e.g. de_DE
        if (dataDirs == m_dataDirs && locale == m_locale && unchanged())
            return;
        m_dataDirs = dataDirs;
        m_locale = locale;
        rebuild();
    }

private:
    bool unchanged() const
    {
        for (auto it = m_folders.constBegin(); it != m_folders.constEnd(); ++it) {
            if (modifiedNs(it.key()) != it.value())
                return false;
        }
        return true;
    }

    void rebuild()
    {
        ++generation;
        byProgram.clear();
        byWindowClass.clear();
        byPath.clear();
        byId.clear();
        m_folders.clear();
        QSet<QString> seenIds;
        for (const QString& dataDir : std::as_const(m_dataDirs)) {
            const QString root = dataDir + QStringLiteral("/applications");
            m_folders.insert(root, modifiedNs(root));
            QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (folders.hasNext()) {
                const QString folder = folders.next();
                m_folders.insert(folder, modifiedNs(folder));
            }
            QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QString id = QDir(root).relativeFilePath(path);
                id.chop(int(sizeof(".desktop") - 1));
                id.replace(u'/', u'-');
                if (seenIds.contains(id))
                    continue;
                seenIds.insert(id);
                read(path, id);
            }
        }
    }

    void read(const QString& path, const QString& id)
    {
        const auto keys = LatDesktopEntry::read(path);
        if (!keys || keys->string(QStringLiteral("Type")) != QLatin1String("Application")
            || keys->boolean(QStringLiteral("Hidden")) == true)
            return;
        const QString name = keys->localeString(QStringLiteral("Name"), m_locale);
        const DesktopEntry entry{id, name, keys->string(QStringLiteral("Icon")),
                                 keys->boolean(QStringLiteral("NoDisplay")) != true};
        byPath.insert(QFileInfo(path).absoluteFilePath(), entry);
        byId.insert(id, entry);
        // A launcher's entry ("sh -c …", "python3 app.py", "flatpak run …") runs some other
        // program: only its TryExec or window class can say which.
        for (const QString& program :
             {programOf(keys->execWords()), QFileInfo(keys->string(QStringLiteral("TryExec"))).fileName()}) {
            if (!program.isEmpty() && !isLauncher(program) && !byProgram.contains(program))
                byProgram.insert(program, entry);
        }
        const QString windowClass = keys->string(QStringLiteral("StartupWMClass"));
        if (!windowClass.isEmpty() && !isLauncher(windowClass) && !byWindowClass.contains(windowClass))
            byWindowClass.insert(windowClass, entry);
    }

    QStringList m_dataDirs;
    QString m_locale;
    QHash<QString, qint64> m_folders; // every folder read, with its modification time
};

// GLib's launchers say which desktop file launched a program, and for which process, in two
// variables of its environment. The environment arrives in pieces; only an entry that can still
// be one of the two is kept while it arrives, so nothing else of another program's environment
// is ever copied.
class LaunchVariables
{
public:
    static constexpr QByteArrayView fileKey = "GIO_LAUNCHED_DESKTOP_FILE=";
    static constexpr QByteArrayView pidKey = "GIO_LAUNCHED_DESKTOP_FILE_PID=";

    void feed(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const qsizetype end = bytes.indexOf('\0');
            take(end < 0 ? bytes : bytes.first(end));
            if (end < 0)
                return;
            finishEntry();
            bytes = bytes.sliced(end + 1);
        }
    }
    // The last entry may end without its NUL (or be cut by the size cap).
    void finish() { finishEntry(); }

    QByteArray file;
    QByteArray filePid;

private:
    // Whether `bytes`, found at `offset` in an entry, agree with `key` there (or lie past it).
    static bool agrees(QByteArrayView key, qsizetype offset, QByteArrayView bytes)
    {
        if (offset >= key.size())
            return true;
        const qsizetype n = std::min(bytes.size(), key.size() - offset);
        return bytes.first(n) == key.sliced(offset, n);
    }

    void take(QByteArrayView part)
    {
        if (m_skipping || part.isEmpty())
            return;
        const qsizetype offset = m_entry.size();
        // A desktop file's path is never longer than PATH_MAX.
        if (offset + part.size() > pidKey.size() + PATH_MAX
            || (!agrees(fileKey, offset, part) && !agrees(pidKey, offset, part))) {
            m_skipping = true;
            return;
        }
        m_entry += part;
    }

    void finishEntry()
    {
        if (!m_skipping) {
            // The last of a repeated variable counts, as getenv() would find it.
            if (m_entry.startsWith(fileKey))
                file = m_entry.sliced(fileKey.size());
            else if (m_entry.startsWith(pidKey))
                filePid = m_entry.sliced(pidKey.size());
        }
        m_entry.clear();
        m_skipping = false;
    }

    QByteArray m_entry;
    bool m_skipping = false;
};

// The desktop file that launched this very process, when a launcher said so; children inherit
// the variables unchanged, so they count only where their pid is the process's own. Only the
// user's own process is read, and no more than its environment's first MiB.
QString launchedDesktopFile(const QByteArray& procRoot, qint64 pid, uid_t uid)
{
    const QByteArray path = procRoot + '/' + QByteArray::number(pid) + "/environ";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st = {};
    LaunchVariables variables;
    if (::fstat(fd, &st) == 0 && st.st_uid == uid) {
        constexpr qsizetype limit = 1024 * 1024;
        char chunk[4096];
        for (qsizetype total = 0; total < limit;) {
            const ssize_t got = ::read(fd, chunk, size_t(std::min<qsizetype>(sizeof chunk, limit - total)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            variables.feed(QByteArrayView(chunk, got));
            total += got;
        }
        variables.finish();
        ::explicit_bzero(chunk, sizeof chunk);
    }
    ::close(fd);
    if (variables.file.isEmpty() || variables.filePid != QByteArray::number(pid))
        return {};
    return QFileInfo(QFile::decodeName(variables.file)).absoluteFilePath();
}

QString fileNameOf(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return QFile::decodeName(path.sliced(slash + 1).toByteArray());
}

// What matching a process found: the entry or none, for the process it was found for. A process
// keeps its id and start time for life, but an exec gives it another program and (almost
// always) another kernel name, so the name is part of the key.
struct Match
{
    quint64 startTime = 0;
    QString name;
    std::optional<DesktopEntry> entry;
};

// The entry that starts this process, or none.
std::optional<DesktopEntry> entryFor(const DesktopIndex& index, const QByteArray& procRoot,
                                     const LatProcessInfo& process, uid_t uid, LinuxRunningApplications::Reads& reads)
{
    // The program by its executable.
    char link[4096];
    const QByteArray path = procRoot + '/' + QByteArray::number(process.pid) + "/exe";
    const ssize_t length = ::readlink(path.constData(), link, sizeof link);
    ++reads.executables;
    const QString executable = length > 0 ? fileNameOf(QByteArrayView(link, length)) : QString();
    if (const DesktopEntry* entry = index.find(executable))
        return *entry;
    // An interpreter, a wrapper or a program without an entry of its own may have been
    // launched through one; only then is the process's environment read.
    ++reads.environments;
    const auto launched = index.byPath.constFind(launchedDesktopFile(procRoot, process.pid, uid));
    if (launched != index.byPath.constEnd())
        return *launched;
    // A script started by its #! line runs an interpreter, and a process that forbids reading
    // its executable hides it: the kernel's name for the process, taken from the file it ran,
    // stands in then.
    if (executable.isEmpty() || isLauncher(executable)) {
        if (const DesktopEntry* entry = index.find(process.name))
            return *entry;
    }
    return std::nullopt;
}

} // namespace

struct LinuxRunningApplications::State
{
    DesktopIndex index;
    // By process id, from the last listing: each process is matched once, not at every look.
    QHash<qint64, Match> matches;
    quint64 matchedGeneration = 0;
    Reads reads;
};

LinuxRunningApplications::LinuxRunningApplications(QByteArray procRoot)
    : m_procRoot(std::move(procRoot)), m_state(std::make_unique<State>())
{}

LinuxRunningApplications::~LinuxRunningApplications() = default;

LinuxRunningApplications::Reads LinuxRunningApplications::reads() const { return m_state->reads; }

QList<LatRunningApplication> LinuxRunningApplications::runningApplications(const QList<LatProcessInfo>& processes) const
{
    DesktopIndex& index = m_state->index;
    index.refresh();
    QList<LatRunningApplication> apps;
    if (index.byProgram.isEmpty() && index.byWindowClass.isEmpty() && index.byPath.isEmpty())
        return apps;
    if (m_state->matchedGeneration != index.generation) {
        m_state->matches.clear();
        m_state->matchedGeneration = index.generation;
    }
    // Only this listing's processes are kept: the others have ended.
    QHash<qint64, Match> matches;
    matches.reserve(processes.size());
    const uid_t uid = ::getuid();
    for (const LatProcessInfo& process : processes) {
        const auto known = m_state->matches.constFind(process.pid);
        const bool same = known != m_state->matches.constEnd() && known->startTime == process.startTime
                          && known->name == process.name;
        const Match& match
            = *matches.insert(process.pid, same ? *known
                                                : Match{process.startTime, process.name,
                                                        entryFor(index, m_procRoot, process, uid, m_state->reads)});
        if (match.entry)
            apps.append({process.pid, match.entry->id, match.entry->name, process.startTime, match.entry->regular});
    }
    m_state->matches = std::move(matches);
    return apps;
}

bool LinuxRunningApplications::terminate(const LatRunningApplication& app)
{
    if (app.processIdentifier <= 0)
        return false;
    // The pidfd pins the process between the check and the signal.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(app.processIdentifier), 0));
    if (pidfd < 0 && errno != ENOSYS)
        return false;
    const auto now = LinuxProcessList::read(app.processIdentifier, m_procRoot);
    bool sent = false;
    if (now && now->startTime == app.startTime) {
        sent = pidfd >= 0 ? ::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) == 0
                          : ::kill(pid_t(app.processIdentifier), SIGTERM) == 0;
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return sent;
}

QString LinuxRunningApplications::iconName(const QString& bundleIdentifier) const
{
    m_state->index.refresh();
    return m_state->index.byId.value(bundleIdentifier).icon;
}

std::optional<quint64> LinuxRunningApplications::changeStamp() const
{
    const int fd = ::open((m_procRoot + "/loadavg").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[128];
    const ssize_t size = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (size <= 0)
        return std::nullopt;
    // "0.10 0.20 0.30 1/234 5678\n": the last number is the newest process's id.
    const QByteArray text = QByteArray(buffer, qsizetype(size)).trimmed();
    const qsizetype space = text.lastIndexOf(' ');
    bool ok = false;
    const quint64 newest = text.mid(space + 1).toULongLong(&ok);
    if (space < 0 || !ok)
        return std::nullopt;
    return newest;
}

LatRunningApplicationsService& LatRunningApplicationsService::shared()
{
    return LatService<LatRunningApplicationsService>::get();
}

QList<LatRunningApplication> LatRunningApplicationsService::runningApplications() const
{
    return runningApplications(LatProcessListService::shared().processes());
}

std::unique_ptr<LatRunningApplicationsService> LatRunningApplicationsService::makeDefault()
{
    return std::make_unique<LinuxRunningApplications>();
}
