// Which of the user's processes the set-up check lists as window managers and applications,
// over a /proc tree and applications folder of the test's own making: every way a process is
// matched to a desktop entry, and every way it is not.
#include "Core/Services/SetupEnvironment.h"
#include "Platform/fake/LatScopedFake.h"
#include "Platform/linux/LinuxProcessList.h"
#include "Platform/linux/LinuxRunningApplications.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Beyond the largest pid Linux hands out, so no fixture process is mistaken for this one.
constexpr qint64 firstPid = 5000001;

struct FakeProcess
{
    qint64 pid = 0;
    QByteArray name;                   // the kernel's name, as in stat
    QByteArray exe;                    // the exe link's target; empty: no readable link
    std::optional<QByteArray> environ; // NUL-separated; nothing: no environ file
    quint64 startTime = 1000;
    char state = 'S';
};

// A /proc tree and an applications folder in a temporary folder, which XDG_DATA_DIRS names
// for the fixture's lifetime; the services under test read these instead of the machine's.
class ProcFixture
{
public:
    ProcFixture() : m_home(LatTestEnv::isolateHome()), m_dataDirs({{"XDG_DATA_DIRS", m_dir.filePath("share")}})
    {
        QDir().mkpath(procRoot());
        QDir().mkpath(applications());
    }

    QString procRoot() const { return m_dir.filePath("proc"); }
    QString applications() const { return m_dir.filePath("share/applications"); }
    QString entryPath(const QString& fileName) const { return applications() + u'/' + fileName; }

    void writeEntry(const QString& fileName, const QByteArray& keys) const
    {
        QFile file(entryPath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\n" + keys);
    }

    void add(const FakeProcess& p) const
    {
        const QString dir = procRoot() + u'/' + QString::number(p.pid);
        QDir().mkpath(dir);
        writeStat(p);
        if (!p.exe.isEmpty())
            QFile::link(QFile::decodeName(p.exe), dir + "/exe");
        if (p.environ)
            write(dir + "/environ", *p.environ);
    }

    // Rewrites the stat file alone, as when a process changes or another takes over its id.
    void writeStat(const FakeProcess& p) const
    {
        const QByteArray line = QByteArray::number(p.pid) + " (" + p.name + ") " + p.state + " 1 "
                                + QByteArray::number(p.pid) + ' ' + QByteArray::number(p.pid)
                                + " 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 " + QByteArray::number(p.startTime)
                                + " 1000 10\n";
        write(procRoot() + u'/' + QString::number(p.pid) + "/stat", line);
    }

    // Dates the applications folder in the past, so that the next entry written changes it
    // visibly even on a coarse clock.
    void ageFolder() const
    {
        const struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(applications()).constData(), past, 0), 0);
    }

    void remove(qint64 pid) const { QDir(procRoot() + u'/' + QString::number(pid)).removeRecursively(); }

    // A process of another user: its folder and files belong to nobody (as root), else the
    // id is a link to init's folder, which belongs to root.
    void addOtherUsers(const FakeProcess& p) const
    {
        add(p);
        const QString dir = procRoot() + u'/' + QString::number(p.pid);
        bool chowned = true;
        for (const QString& path : {dir, dir + "/stat", dir + "/environ"})
            chowned = chowned && ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
        if (!chowned) {
            QDir(dir).removeRecursively();
            QFile::link("/proc/1", dir);
        }
    }

    static QByteArray environ(std::initializer_list<QByteArray> variables)
    {
        QByteArray all;
        for (const QByteArray& v : variables)
            all += v + '\0';
        return all;
    }

    QByteArray launchedBy(const QString& entryFile, qint64 pid) const
    {
        return environ({"HOME=/home/someone", "GIO_LAUNCHED_DESKTOP_FILE=" + QFile::encodeName(entryPath(entryFile)),
                        "GIO_LAUNCHED_DESKTOP_FILE_PID=" + QByteArray::number(pid), "LANG=C.UTF-8"});
    }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    QString m_home;
    LatEngineTest::ScopedEnv m_dataDirs;
};

QStringList rowsOf(const QList<SetupEnvironment::WindowManager>& managers)
{
    QStringList rows;
    for (const auto& m : managers)
        rows << m.id + u' ' + m.name;
    return rows;
}

QStringList rowsOf(const QList<LatRunningApplication>& apps)
{
    QStringList rows;
    for (const auto& a : apps) {
        rows << QStringLiteral("%1 %2 %3 @%4%5")
                    .arg(a.processIdentifier)
                    .arg(a.bundleIdentifier, a.localizedName)
                    .arg(a.startTime)
                    .arg(a.regular ? "" : " hidden");
    }
    return rows;
}

} // namespace

// Every rule of the matching at once: the window-manager rows the check shows and the
// applications it sees, each process placed to tell one rule apart from the others.
TEST(SetupMatching, EveryRuleGivesTheRowsOfTheProcessesItMatches)
{
    ProcFixture f;
    f.writeEntry("com.knollsoft.Rectangle.desktop", "Name=Rectangle\nExec=/opt/rectangle/Rectangle %U\n");
    // Only a launch through the entry tells its processes: it runs an interpreter.
    f.writeEntry("com.amethyst.Amethyst.desktop", "Name=Amethyst\nExec=python3 /opt/amethyst/amethyst.py\n");
    f.writeEntry("com.MrKai77.Loop.desktop", "Name=Loop\nExec=sh -c \"exec /opt/loop/Loop\"\n");
    f.writeEntry("com.manytricks.Moom.desktop", "Name=Moom\nExec=python3 /opt/moom/moom.py\n");
    f.writeEntry("org.example.CatenorTiles.desktop", "Name=Catenor Tiles\nExec=catenor-tiles\n");
    f.writeEntry("org.example.Editor.desktop", "Name=Editor\nNoDisplay=true\nExec=/opt/editor/editor %F\n");
    f.writeEntry("org.example.Tool.desktop", "Name=Tool\nExec=\"/opt/My Tools/tool\" --flag\n");

    const qint64 p = firstPid;
    const FakeProcess processes[] = {
        // The executable is the entry's program.
        {p + 0, "Rectangle", "/opt/rectangle/Rectangle", f.environ({"LANG=C"})},
        // An interpreter, launched through the entry for this very process.
        {p + 1, "python3", "/usr/bin/python3.11", f.launchedBy("com.amethyst.Amethyst.desktop", p + 1)},
        // The executable can't be read; the launch still names the entry.
        {p + 2, "Loop", "", f.launchedBy("com.MrKai77.Loop.desktop", p + 2)},
        // The launch was another process's (this one inherited it): it names nothing here.
        {p + 3, "python3", "/usr/bin/python3", f.launchedBy("com.manytricks.Moom.desktop", p + 0)},
        // Known by its name, with no entry.
        {p + 4, "yabai", "/opt/homebrew/bin/yabai", f.environ({})},
        // A launcher alone, and a program no entry names.
        {p + 5, "sh", "/bin/sh", f.environ({"SHELL=/bin/sh"})},
        {p + 6, "unrelated", "/opt/unrelated/unrelated", std::nullopt},
        // An application that is no window manager, and one hidden from the desktop's lists.
        {p + 7, "editor", "/opt/editor/editor", std::nullopt},
        // Unreadable executable and no launch: the kernel's name stands in.
        {p + 8, "catenor-tiles", "", std::nullopt},
        // A script run by its #! line: the kernel names it after the script.
        {p + 9, "tool", "/usr/bin/bash", f.environ({"PWD=/"})},
        // Ended, waiting to be collected.
        {p + 10, "paneru", "/opt/paneru/paneru", std::nullopt, 1000, 'Z'},
    };
    for (const FakeProcess& process : processes)
        f.add(process);
    // Would be a manager twice over if it were this user's.
    f.addOtherUsers({p + 11, "yabai", "/opt/rectangle/Rectangle", f.launchedBy("com.MrKai77.Loop.desktop", p + 11)});

    const QByteArray root = QFile::encodeName(f.procRoot());
    LatScopedFake<LatProcessListService, LinuxProcessList> list(root);
    LatScopedFake<LatRunningApplicationsService, LinuxRunningApplications> apps(root);

    QStringList pids;
    for (const LatProcessInfo& info : list->processes())
        pids << QString::number(info.pid - p);
    EXPECT_EQ(pids.join(u' '), "0 1 2 3 4 5 6 7 8 9");

    const QStringList managers = {
        QStringLiteral("wm-%1 Rectangle").arg(p + 0),   QStringLiteral("wm-%1 Amethyst").arg(p + 1),
        QStringLiteral("wm-%1 Loop").arg(p + 2),        QStringLiteral("wm-%1 Catenor Tiles").arg(p + 8),
        QStringLiteral("wm-yabai-%1 yabai").arg(p + 4),
    };
    const QStringList running = {
        QStringLiteral("%1 com.knollsoft.Rectangle Rectangle @1000").arg(p + 0),
        QStringLiteral("%1 com.amethyst.Amethyst Amethyst @1000").arg(p + 1),
        QStringLiteral("%1 com.MrKai77.Loop Loop @1000").arg(p + 2),
        QStringLiteral("%1 org.example.Editor Editor @1000 hidden").arg(p + 7),
        QStringLiteral("%1 org.example.CatenorTiles Catenor Tiles @1000").arg(p + 8),
        QStringLiteral("%1 org.example.Tool Tool @1000").arg(p + 9),
    };
    // A second look gives the same rows.
    for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(rowsOf(SetupEnvironment::liveWindowManagers()), managers) << "look " << look;
        EXPECT_EQ(rowsOf(apps->runningApplications(list->processes())), running) << "look " << look;
    }
}

// The fields the engine filter and the signals rely on come from stat, for each process as it
// is now at every listing, and a process's executable is its exe link.
TEST(SetupMatching, TheProcessListReadsEachProcessAsItIsNow)
{
    ProcFixture f;
    const FakeProcess first{firstPid, "a) b (c", "/opt/x/x", std::nullopt, 4242};
    const FakeProcess second{firstPid + 1, "second", "/opt/y/y", std::nullopt, 4300};
    f.add(first);
    f.add(second);
    const QByteArray root = QFile::encodeName(f.procRoot());
    const LinuxProcessList list(root);
    EXPECT_EQ(list.executableOf(first.pid), "/opt/x/x");
    EXPECT_EQ(list.executableOf(firstPid + 2), "");

    const LatProcessInfo secondInfo{second.pid, 1, second.pid, "second", 4300};
    const struct
    {
        const char* what;
        std::function<void()> change;
        QList<LatProcessInfo> listed;
    } steps[] = {
        {"first listing", [] {}, {{first.pid, 1, first.pid, "a) b (c", 4242}, secondInfo}},
        {"renamed",
         [&] {
             f.writeStat({first.pid, "yabai", {}, std::nullopt, 4242});
         },
         {{first.pid, 1, first.pid, "yabai", 4242}, secondInfo}},
        {"ended, and its id taken by another process",
         [&] {
             f.remove(first.pid);
             f.add({first.pid, "sleep", "/bin/sleep", std::nullopt, 5000});
         },
         {{first.pid, 1, first.pid, "sleep", 5000}, secondInfo}},
        {"a zombie",
         [&] {
             f.writeStat({first.pid, "sleep", {}, std::nullopt, 5000, 'Z'});
         },
         {secondInfo}},
        {"collected", [&] { f.remove(first.pid); }, {secondInfo}},
        {"back under the id", [&] { f.add(first); }, {{first.pid, 1, first.pid, "a) b (c", 4242}, secondInfo}},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(list.processes(), step.listed) << step.what;
    }
    // Another user's now (setuid), when the test may hand its files over.
    const QString dir = f.procRoot() + u'/' + QString::number(second.pid);
    if (::chown(QFile::encodeName(dir).constData(), 65534, 65534) == 0
        && ::chown(QFile::encodeName(dir + "/stat").constData(), 65534, 65534) == 0) {
        EXPECT_EQ(list.processes(), (QList<LatProcessInfo>{{first.pid, 1, first.pid, "a) b (c", 4242}}));
    }
}

// A process's environment is read only when its executable names no entry, and a process is
// matched once: again only when it is another process under the same id (start time), has run
// another program (kernel name), or the desktop entries have changed.
TEST(SetupMatching, EachProcessIsMatchedOnceAndTheEnvironmentOnlyWhenTheExecutableSaysNothing)
{
    ProcFixture f;
    f.writeEntry("com.knollsoft.Rectangle.desktop", "Name=Rectangle\nExec=/opt/rectangle/Rectangle\n");
    f.writeEntry("com.amethyst.Amethyst.desktop", "Name=Amethyst\nExec=python3 /opt/amethyst/amethyst.py\n");
    f.writeEntry("com.MrKai77.Loop.desktop", "Name=Loop\nExec=python3 /opt/loop/loop.py\n");
    f.writeEntry("org.example.Editor.desktop", "Name=Editor\nExec=/opt/editor/editor\n");
    f.ageFolder();
    const qint64 p = firstPid;
    // Launched through another entry, but its own program has one: the program's counts.
    const FakeProcess rectangle{p, "Rectangle", "/opt/rectangle/Rectangle",
                                f.launchedBy("com.amethyst.Amethyst.desktop", p)};
    const FakeProcess script{p + 1, "python3", "/usr/bin/python3",
                             f.launchedBy("com.amethyst.Amethyst.desktop", p + 1)};
    const FakeProcess plain{p + 2, "plain", "/opt/plain/plain", f.environ({})};
    for (const FakeProcess& process : {rectangle, script, plain})
        f.add(process);

    const QByteArray root = QFile::encodeName(f.procRoot());
    const LinuxProcessList list(root);
    const LinuxRunningApplications apps(root);
    const struct
    {
        const char* what;
        std::function<void()> change;
        QStringList ids; // by process, "-" for none
        int executables;
        int environments;
    } steps[] = {
        {"first look", [] {}, {"com.knollsoft.Rectangle", "com.amethyst.Amethyst", "-"}, 3, 2},
        {"nothing changed", [] {}, {"com.knollsoft.Rectangle", "com.amethyst.Amethyst", "-"}, 0, 0},
        // Only a new start time tells the cache about another process under the id.
        {"another launch under the script's id",
         [&] {
             f.remove(script.pid);
             f.add({script.pid, "python3", "/usr/bin/python3", f.launchedBy("com.MrKai77.Loop.desktop", script.pid)});
         },
         {"com.knollsoft.Rectangle", "com.amethyst.Amethyst", "-"},
         0,
         0},
        {"... which started later",
         [&] {
             f.writeStat({script.pid, "python3", {}, std::nullopt, 2000});
         },
         {"com.knollsoft.Rectangle", "com.MrKai77.Loop", "-"},
         1,
         1},
        {"Rectangle ran the editor",
         [&] {
             f.remove(rectangle.pid);
             f.add({rectangle.pid, "editor", "/opt/editor/editor", f.environ({})});
         },
         {"org.example.Editor", "com.MrKai77.Loop", "-"},
         1,
         0},
        {"an entry for the plain program is installed",
         [&] { f.writeEntry("org.example.Plain.desktop", "Name=Plain\nExec=plain\n"); },
         {"org.example.Editor", "com.MrKai77.Loop", "org.example.Plain"},
         3,
         1},
        {"the plain program ends", [&] { f.remove(plain.pid); }, {"org.example.Editor", "com.MrKai77.Loop"}, 0, 0},
        // Nothing is kept for an ended process: the same process coming back is read again.
        {"and comes back",
         [&] { f.add(plain); },
         {"org.example.Editor", "com.MrKai77.Loop", "org.example.Plain"},
         1,
         0},
    };
    for (const auto& step : steps) {
        step.change();
        const auto before = apps.reads();
        const QList<LatProcessInfo> processes = list.processes();
        const QList<LatRunningApplication> found = apps.runningApplications(processes);
        QStringList ids;
        for (const LatProcessInfo& process : processes) {
            const auto app = std::find_if(found.begin(), found.end(), [&](const LatRunningApplication& a) {
                return a.processIdentifier == process.pid;
            });
            ids << (app == found.end() ? QStringLiteral("-") : app->bundleIdentifier);
        }
        EXPECT_EQ(ids, step.ids) << step.what;
        EXPECT_EQ(apps.reads().executables - before.executables, step.executables) << step.what;
        EXPECT_EQ(apps.reads().environments - before.environments, step.environments) << step.what;
    }
}

// The environment is scanned in pieces for the two variables: wherever they fall, in any order,
// the last of a repeated one counting, and never past the first MiB.
TEST(SetupMatching, TheLaunchVariablesAreFoundWhereverTheEnvironmentHoldsThem)
{
    ProcFixture f;
    f.writeEntry("com.amethyst.Amethyst.desktop", "Name=Amethyst\nExec=python3 /opt/amethyst/amethyst.py\n");
    f.writeEntry("com.MrKai77.Loop.desktop", "Name=Loop\nExec=python3 /opt/loop/loop.py\n");
    const QByteArray amethyst
        = "GIO_LAUNCHED_DESKTOP_FILE=" + QFile::encodeName(f.entryPath("com.amethyst.Amethyst.desktop"));
    const QByteArray loop = "GIO_LAUNCHED_DESKTOP_FILE=" + QFile::encodeName(f.entryPath("com.MrKai77.Loop.desktop"));
    const auto filler = [](qsizetype size) { return "FILLER=" + QByteArray(size - 8, 'x'); }; // with its NUL
    const struct
    {
        const char* what;
        std::function<QByteArray(const QByteArray& pidVariable)> environ;
        const char* id;
    } cases[] = {
        {"alone",
         [&](const QByteArray& pid) {
             return f.environ({amethyst, pid});
         },
         "com.amethyst.Amethyst"},
        {"the path across a read's end",
         [&](const QByteArray& pid) {
             return f.environ({filler(4096 - 40), amethyst, pid});
         },
         "com.amethyst.Amethyst"},
        {"the pid first, far in",
         [&](const QByteArray& pid) {
             return f.environ({filler(3 * 4096 + 7), pid, filler(5000), amethyst});
         },
         "com.amethyst.Amethyst"},
        {"the last of a repeated path",
         [&](const QByteArray& pid) {
             return f.environ({loop, pid, amethyst});
         },
         "com.amethyst.Amethyst"},
        {"no NUL at the end", [&](const QByteArray& pid) { return f.environ({pid}) + amethyst; },
         "com.amethyst.Amethyst"},
        {"only names like them",
         [&](const QByteArray& pid) {
             return f.environ({"X" + amethyst, amethyst.left(25) + "X=/x", "GIO_LAUNCHED_DESKTOP_FILE_PIDX=1", pid});
         },
         ""},
        {"past the first MiB",
         [&](const QByteArray& pid) {
             return f.environ({filler(1024 * 1024), amethyst, pid});
         },
         ""},
    };
    const qint64 p = firstPid;
    for (qint64 i = 0; i < qint64(std::size(cases)); ++i) {
        const QByteArray pid = "GIO_LAUNCHED_DESKTOP_FILE_PID=" + QByteArray::number(p + i);
        f.add({p + i, "python3", "/usr/bin/python3", cases[i].environ(pid)});
    }
    const QByteArray root = QFile::encodeName(f.procRoot());
    const auto found = LinuxRunningApplications(root).runningApplications(LinuxProcessList(root).processes());
    for (qint64 i = 0; i < qint64(std::size(cases)); ++i) {
        const auto app = std::find_if(found.begin(), found.end(),
                                      [&](const LatRunningApplication& a) { return a.processIdentifier == p + i; });
        EXPECT_EQ(app == found.end() ? QString() : app->bundleIdentifier, cases[i].id) << cases[i].what;
    }
}
