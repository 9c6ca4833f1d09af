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

// Reads a whole /proc file into `buffer` (reused between processes, grown as needed, never
// past `limit`); false when it can't be read.
bool readProcFile(const char* path, QByteArray& buffer, qsizetype limit)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (buffer.size() < 4096)
        buffer.resize(4096);
    qsizetype total = 0;
    for (;;) {
        if (total == buffer.size()) {
            if (total >= limit)
                break;
            buffer.resize(std::min(limit, total * 2));
        }
        const ssize_t got = ::read(fd, buffer.data() + total, size_t(buffer.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    ::close(fd);
    buffer.truncate(total);
    return total > 0;
}

// The desktop file that launched this very process, when a launcher said so: GLib's launchers
// set GIO_LAUNCHED_DESKTOP_FILE with the pid it applies to, which children inherit unchanged.
QString launchedDesktopFile(const QByteArray& procRoot, qint64 pid, QByteArray& buffer)
{
    const QByteArray path = procRoot + '/' + QByteArray::number(pid) + "/environ";
    if (!readProcFile(path.constData(), buffer, 1024 * 1024))
        return {};
    static const QByteArrayView fileKey = "GIO_LAUNCHED_DESKTOP_FILE=";
    static const QByteArrayView pidKey = "GIO_LAUNCHED_DESKTOP_FILE_PID=";
    QByteArrayView file;
    QByteArrayView filePid;
    const QByteArrayView all(buffer);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf('\0', at);
        if (end < 0)
            end = all.size();
        const QByteArrayView entry = all.sliced(at, end - at);
        if (entry.startsWith(fileKey))
            file = entry.sliced(fileKey.size());
        else if (entry.startsWith(pidKey))
            filePid = entry.sliced(pidKey.size());
        at = end + 1;
    }
    if (file.isEmpty() || filePid != QByteArray::number(pid))
        return {};
    return QFileInfo(QFile::decodeName(file.toByteArray())).absoluteFilePath();
}

QString fileNameOf(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return QFile::decodeName(path.sliced(slash + 1).toByteArray());
}

} // namespace

struct LinuxRunningApplications::State
{
    DesktopIndex index;
};

LinuxRunningApplications::LinuxRunningApplications(QByteArray procRoot)
    : m_procRoot(std::move(procRoot)), m_state(std::make_unique<State>())
{}

LinuxRunningApplications::~LinuxRunningApplications() = default;

QList<LatRunningApplication> LinuxRunningApplications::runningApplications(const QList<LatProcessInfo>& processes) const
{
    DesktopIndex& index = m_state->index;
    index.refresh();
    QList<LatRunningApplication> apps;
    if (index.byProgram.isEmpty() && index.byWindowClass.isEmpty() && index.byPath.isEmpty())
        return apps;
    QByteArray buffer;
    char link[4096];
    for (const LatProcessInfo& process : processes) {
        const auto launched = index.byPath.constFind(launchedDesktopFile(m_procRoot, process.pid, buffer));
        if (launched != index.byPath.constEnd()) {
            apps.append({process.pid, launched->id, launched->name, process.startTime, launched->regular});
            continue;
        }
        // The program by its executable. A script started by its #! line runs an
        // interpreter, and a process that forbids reading its executable hides it: the
        // kernel's name for the process, taken from the file it ran, stands in then.
        const QByteArray path = m_procRoot + '/' + QByteArray::number(process.pid) + "/exe";
        const ssize_t length = ::readlink(path.constData(), link, sizeof link);
        const QString executable = length > 0 ? fileNameOf(QByteArrayView(link, length)) : QString();
        const DesktopEntry* entry = index.find(executable);
        if (!entry && (executable.isEmpty() || isLauncher(executable)))
            entry = index.find(process.name);
        if (entry)
            apps.append({process.pid, entry->id, entry->name, process.startTime, entry->regular});
    }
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
