// The running applications behind the focused application's bundle identifier: desktop
// entries matched to the user's processes.
#include "Platform/RunningApplications.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

void writeEntry(const QString& relativePath, const QByteArray& text)
{
    const QString path = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// The entry sits in a nested folder, so its expected id shows how folders under applications/
// become part of the bundle identifier: "org/example/Sleeper.desktop" is expected as
// "org-example-Sleeper".
TEST(RunningApplications, ADesktopEntryNamesTheProcessItStarts)
{
    // Run first, because every path below is built from the home this sets up.
    LatTestEnv::isolateHome();
    // A program name no system entry is likely to claim: a copy of sleep under a new name.
    const QString program = LatTestEnv::home() + "/bin/lat-test-sleeper";
    QDir().mkpath(LatTestEnv::home() + "/bin");
    // QFile::copy refuses an existing target, so this relies on the fresh home; owner read and
    // execute are then enough to start it.
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    // The Exec line wraps the program in env with an assignment and ends in a field code, and the
    // match is still expected, so the service must look past both. The action group's Name must
    // not become the application's name: only "Sleeper" is expected.
    writeEntry("org/example/Sleeper.desktop", "[Desktop Entry]\nType=Application\nName=Sleeper\nExec=env FOO=1 "
                                                  + program.toUtf8()
                                                  + " %U\n"
                                                    "[Desktop Action Other]\nName=Not this one\n");
    // A Hidden entry with the very same Exec must lose to the visible one, or the id below would
    // differ.
    writeEntry("org.example.Hidden.desktop",
               "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\nExec=" + program.toUtf8() + "\n");

    QProcess sleeper;
    // Sleeping 30 seconds keeps the process alive well past the query below.
    sleeper.start(program, {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());

    // The snapshot is taken while the process runs; it is killed before the assertions, so a
    // failed ASSERT does not leave it running.
    const auto apps = LatRunningApplicationsService::makeDefault()->runningApplications();
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const LatRunningApplication& a) {
        return a.processIdentifier == sleeper.processId();
    });
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_NE(found, apps.end());
    EXPECT_EQ(found->bundleIdentifier, "org-example-Sleeper");
    EXPECT_EQ(found->localizedName, "Sleeper");
    // Regular because this entry has no NoDisplay key, unlike the helper in the test after next.
    EXPECT_TRUE(found->regular);
}

TEST(RunningApplications, ALauncherOrInterpreterNeverClaimsItsProcesses)
{
    LatTestEnv::isolateHome();
    const QString bin = LatTestEnv::home() + "/bin";
    QDir().mkpath(bin);
    // Uses EXPECT, not ASSERT, because an ASSERT can only be used where the function returns void,
    // and this lambda returns the path.
    auto copyOfSleep = [&](const QString& name) {
        const QString path = bin + '/' + name;
        EXPECT_TRUE(QFile::copy("/bin/sleep", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return path;
    };
    // Something the kernel knows as "python3", whatever this machine has installed.
    const QString python = copyOfSleep("python3");
    // Started through a sandbox, known by the window class it names.
    const QString classed = copyOfSleep("lat-test-class");
    // A script run by its #! line: the kernel names it after the script, the executable is the
    // shell. Its folder's name has a space, so the entry quotes it.
    QDir().mkpath(LatTestEnv::home() + "/My Tools");
    // The space in the folder name forces the entry below to quote the path.
    const QString script = LatTestEnv::home() + "/My Tools/lat-test-tool";
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script sleeps so its process outlives the query; the trailing exit keeps sh from
        // replacing itself with sleep.
        file.write("#!/bin/sh\nsleep 30\nexit 0\n");
    }
    QFile(script).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    // These entries start through sh, bash or env python3. None of them may claim the unrelated sh
    // and python3 processes started below, though those processes carry the same names.
    writeEntry("org.example.Shell.desktop",
               "[Desktop Entry]\nType=Application\nName=Shell Wrapped\nExec=sh -c \"cd /tmp && exec sleep 1\"\n");
    writeEntry("org.example.Bash.desktop",
               "[Desktop Entry]\nType=Application\nName=Bash Wrapped\nExec=/bin/bash -c true\nTryExec=/bin/sh\n");
    writeEntry("org.example.Script.desktop", "[Desktop Entry]\nType=Application\nName=Py Tool\nExec=env LANG=C python3 "
                                             "/opt/tool/tool.py %f\nTryExec=python3\n");
    // Its Exec names only the sandbox launcher, so StartupWMClass is the sole link to a process
    // whose name equals that class.
    writeEntry("org.example.Sandboxed.desktop",
               "[Desktop Entry]\nType=Application\nName=Sandboxed\nExec=flatpak run org.example.Sandboxed\n"
               "StartupWMClass=lat-test-class\n");
    // The quoted path with a space must be parsed whole for the script's process to match this
    // entry.
    writeEntry("org.example.Tool.desktop",
               "[Desktop Entry]\nType=Application\nName=Tool\nExec=\"" + script.toUtf8() + "\" --flag\n");

    struct Started
    {
        const char* what;
        QString program;
        QStringList arguments;
        // An empty expected value means the process must be missing from the list. The comparison
        // below turns a missing process into an empty string.
        QString expected; // the desktop-file id, or empty: no application
    };
    const Started started[] = {
        {"an unrelated shell", "/bin/sh", {"-c", "sleep 30; exit 0"}, ""},
        {"an unrelated python3", python, {"30"}, ""},
        {"a window class named by a sandboxed entry", classed, {"30"}, "org.example.Sandboxed"},
        {"a script started through its #! line", script, {}, "org.example.Tool"},
    };
    // A QProcess can be neither copied nor moved, so each is held by pointer. When an ASSERT below
    // returns early, the vector destroys them, and destroying a QProcess kills its process.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Started& s : started) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(s.program, s.arguments);
        ASSERT_TRUE(processes.back()->waitForStarted()) << s.what;
    }
    // One snapshot after all four have started, so every lookup reads the same list.
    const auto apps = LatRunningApplicationsService::makeDefault()->runningApplications();
    for (std::size_t i = 0; i < processes.size(); ++i) {
        const auto found = std::find_if(apps.begin(), apps.end(), [&](const LatRunningApplication& a) {
            return a.processIdentifier == processes[i]->processId();
        });
        // Compared as std::string so a mismatch prints readable ids.
        EXPECT_EQ((found == apps.end() ? QString() : found->bundleIdentifier).toStdString(),
                  started[i].expected.toStdString())
            << started[i].what;
    }
    for (const auto& process : processes) {
        process->kill();
        process->waitForFinished();
    }
}

TEST(RunningApplications, NoDisplayEntriesAreNotRegularAndIconValuesComeFromTheInstalledEntry)
{
    LatTestEnv::isolateHome();
    const QString program = LatTestEnv::home() + "/bin/lat-test-helper";
    QDir().mkpath(LatTestEnv::home() + "/bin");
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    // The \s in Icon is the desktop-entry escape for a space; the expected value shows it undone.
    writeEntry("org.example.Helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n"
                                             "Icon=/opt/helper/icon\\s1.png\nExec="
                                                 + program.toUtf8() + "\n");
    // The Exec points nowhere, so this entry is never running; its icon must still come from the
    // installed file.
    writeEntry("org.example.Themed.desktop", "[Desktop Entry]\nType=Application\nName=Themed\nIcon=accessories-"
                                             "calculator\nExec=/nonexistent/themed\n");
    writeEntry("org.example.Gone.desktop",
               "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\nIcon=gone\nExec=/nonexistent/gone\n");

    QProcess helper;
    helper.start(program, {"30"});
    ASSERT_TRUE(helper.waitForStarted());
    // The service is kept so the same instance answers iconName below.
    const auto service = LatRunningApplicationsService::makeDefault();
    const auto apps = service->runningApplications();
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const LatRunningApplication& a) {
        return a.processIdentifier == helper.processId();
    });
    helper.kill();
    helper.waitForFinished();
    ASSERT_NE(found, apps.end());
    EXPECT_EQ(found->bundleIdentifier, "org.example.Helper");
    // NoDisplay=true makes the application not regular, while it is still matched and named.
    EXPECT_FALSE(found->regular);

    const struct
    {
        const char* id;
        const char* icon;
    } cases[] = {
        {"org.example.Helper", "/opt/helper/icon 1.png"}, // escapes undone
        {"org.example.Themed", "accessories-calculator"}, // installed, not running
        {"org.example.Gone", ""},                         // a Hidden entry counts as removed
        {"org.example.Missing", ""},
    };
    // "org.example.Missing" has no file at all, and like the Hidden entry it gives an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(service->iconName(c.id), QString::fromUtf8(c.icon)) << c.id;
}

// No isolated home is needed: the stamp comes from the system's process table, not from desktop
// entries.
TEST(RunningApplications, TheChangeStampMovesWhenAProcessStarts)
{
    const auto service = LatRunningApplicationsService::makeDefault();
    const std::optional<quint64> before = service->changeStamp();
    ASSERT_TRUE(before.has_value()) << "this system's /proc tells the newest process";
    QProcess process;
    process.start("/bin/true", {});
    // Waiting until /bin/true ends guarantees a new process was created between the two reads of
    // the stamp.
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_NE(service->changeStamp(), before);
}
