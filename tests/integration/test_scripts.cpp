// scripts/setup.sh and scripts/build.sh on a machine of the test's making: PATH holds the real
// programs they need and stand-ins for those that decide what they do (who runs them, what dpkg
// says is installed, sudo, apt-get, cmake), each noting its call in calls.log. The set-up needs
// root or sudo only to install, says what to run when it has neither, and says a Ctrl-C during
// the install as such; the build stops at a build/ that belongs to someone else.
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

const QString kScripts = QStringLiteral(LAT_TEST_SOURCE_DIR "/../scripts");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

class Machine
{
public:
    Machine() : home(LatTestEnv::isolateHome()), bin(home + "/bin"), state(home + "/state")
    {
        QDir().mkpath(bin);
        QDir().mkpath(state);
        for (const char* name : {"bash", "cat", "dirname", "env", "mktemp", "tail", "rm", "find", "stat"}) {
            const QString real = QStandardPaths::findExecutable(QString::fromLatin1(name));
            EXPECT_FALSE(real.isEmpty()) << name;
            QFile::link(real, bin + '/' + name);
        }
        // Who runs it: state/uid; the name is always the same.
        fake("id", R"(case "$1" in -u) cat "$STATE/uid" ;; -un) echo lattimo-tester ;; esac)");
        // Every package installed when state/installed exists, none otherwise.
        fake("dpkg-query", R"([ -f "$STATE/installed" ] || exit 1
shift 2
for p in "$@"; do echo "$p install ok installed"; done)");
        fake("dpkg", R"(case "$1" in
  --audit) cat "$STATE/audit" 2>/dev/null ;;
  *) echo "dpkg $1" >>"$CALLS" ;;
esac)");
        // apt's status line on descriptor 3, where setup.sh reads its progress; a Ctrl-C is a
        // SIGINT to the whole process group, as the terminal sends it.
        fake("apt-get", R"(echo "apt-get $1" >>"$CALLS"
if [ "$1" = install ]; then
  echo "pmstatus:x:50:Installing x" >&3
  [ ! -f "$STATE/interrupt" ] || kill -INT 0
fi)");
        fake("cmake", R"(echo "cmake $1" >>"$CALLS")");
        setUid(::geteuid());
    }

    void fake(const QString& name, const QByteArray& body)
    {
        const QString path = bin + '/' + name;
        writeFile(path, "#!" + QFile::encodeName(bin) + "/bash\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void withSudo() { fake("sudo", R"(echo "sudo $1" >>"$CALLS"; exec "$@")"); }
    void setUid(uid_t uid) { writeFile(state + "/uid", QByteArray::number(uid)); }
    void set(const QString& name, const QByteArray& content = "x") { writeFile(state + '/' + name, content); }

    struct Result
    {
        bool signalled = false;
        int code = -1; // the exit status, or the signal that ended it
        QString said;
        QStringList calls;
    };
    // Runs `script` with bash in its own process group (the stand-in's Ctrl-C reaches only it).
    Result run(const QString& script) const
    {
        QProcess p;
        QProcessEnvironment env;
        env.insert("PATH", bin);
        env.insert("HOME", home);
        env.insert("TMPDIR", home + "/tmp");
        env.insert("STATE", state);
        env.insert("CALLS", home + "/calls.log");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setChildProcessModifier([] {
            ::setpgid(0, 0);
            // A shell can't trap a signal it was started ignoring.
            ::signal(SIGINT, SIG_DFL);
        });
        p.start(bin + "/bash", {script});
        Result r;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            r.said = "did not end";
            return r;
        }
        r.signalled = p.exitStatus() == QProcess::CrashExit;
        r.code = p.exitCode();
        r.said = QString::fromUtf8(p.readAll());
        QFile calls(home + "/calls.log");
        if (calls.open(QIODevice::ReadOnly))
            r.calls = QString::fromUtf8(calls.readAll()).split('\n', Qt::SkipEmptyParts);
        calls.remove();
        return r;
    }

    const QString home, bin, state;
};

} // namespace

TEST(SetupScript, RootOrSudoOnlyToInstallAndWhatToRunWithoutEither)
{
    enum Who { userAlone, userWithSudo, root };
    struct Case
    {
        const char* what;
        Who who;
        bool installed;
        QByteArray audit; // what `dpkg --audit` reports
        int status;
        QStringList says; // each somewhere in what it said; none: it says nothing at all
        QStringList calls;
    };
    const Case cases[] = {
        {"a ready machine, no sudo", userAlone, true, {}, 0, {}, {}},
        {"a ready machine never calls sudo", userWithSudo, true, {}, 0, {}, {}},
        {"missing, no sudo: what to run as root",
         userAlone,
         false,
         {},
         1,
         {"setup: missing packages: build-essential cmake",
          "\n  apt-get update && apt-get install --no-install-recommends build-essential cmake"},
         {}},
        {"missing, through sudo",
         userWithSudo,
         false,
         {},
         0,
         {"setup: installed"},
         {"sudo apt-get", "apt-get update", "sudo env", "apt-get install"}},
        {"missing, as root", root, false, {}, 0, {"setup: installed"}, {"apt-get update", "apt-get install"}},
        {"an interrupted install, no sudo", userAlone, true, "half-configured", 1, {"\n  dpkg --configure -a\n"}, {}},
        {"an interrupted install, as root",
         root,
         true,
         "half-configured",
         0,
         {"setup: finishing an interrupted installation"},
         {"dpkg --configure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        if (c.who == userWithSudo)
            m.withSudo();
        m.setUid(c.who == root ? 0 : 1000);
        if (c.installed)
            m.set("installed");
        if (!c.audit.isEmpty())
            m.set("audit", c.audit);
        const auto r = m.run(kScripts + "/setup.sh");
        EXPECT_FALSE(r.signalled) << r.said.toStdString();
        EXPECT_EQ(r.code, c.status) << r.said.toStdString();
        if (c.says.isEmpty()) {
            EXPECT_EQ(r.said, QString());
        }
        for (const QString& text : c.says) {
            EXPECT_TRUE(r.said.contains(text)) << text.toStdString() << "\nin: " << r.said.toStdString();
        }
        EXPECT_EQ(r.calls, c.calls);
        // apt's log goes once the work is done.
        if (c.status == 0) {
            EXPECT_EQ(QDir(m.home + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList());
        }
    }
}

// A Ctrl-C while apt installs is no failure of apt's: the script says that the next run finishes
// the work, removes its log, and ends by the signal, so that build.sh and test.sh stop with it.
TEST(SetupScript, ACtrlCDuringTheInstallIsSaidAsAnInterruption)
{
    Machine m;
    m.setUid(0);
    m.set("interrupt");
    const auto r = m.run(kScripts + "/setup.sh");
    EXPECT_TRUE(r.signalled) << r.code << "\n" << r.said.toStdString();
    EXPECT_EQ(r.code, SIGINT);
    EXPECT_TRUE(r.said.contains("setup: interrupted")) << r.said.toStdString();
    EXPECT_TRUE(r.said.contains("Run the same command again: it finishes the installation")) << r.said.toStdString();
    EXPECT_FALSE(r.said.contains("failed")) << r.said.toStdString();
    EXPECT_EQ(QDir(m.home + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// build.sh in a project of the test's own (its build.sh, a set-up that only notes it ran, a
// build/ made by the test): a build/ that isn't the user's stops it before anything runs,
// saying how to mend it; root is not stopped.
TEST(BuildScript, ABuildFolderOfAnotherUserIsSaidBeforeAnythingRuns)
{
    struct Case
    {
        const char* what;
        int uidOffset; // from the owner of build/; -1: root
        bool stops;
    };
    const Case cases[] = {
        {"the owner builds", 0, false},
        {"another user", 1, true},
        {"root", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const QString project = m.home + "/project";
        ASSERT_TRUE(QDir().mkpath(project + "/scripts"));
        ASSERT_TRUE(QDir().mkpath(project + "/build/bin"));
        writeFile(project + "/build/.ninja_log", "# ninja log v5\n");
        ASSERT_TRUE(QFile::copy(kScripts + "/build.sh", project + "/scripts/build.sh"));
        writeFile(project + "/scripts/setup.sh", "echo setup >>\"$CALLS\"\n");
        m.setUid(c.uidOffset < 0 ? 0 : ::geteuid() + c.uidOffset);

        const auto r = m.run(project + "/scripts/build.sh");
        EXPECT_FALSE(r.signalled) << r.said.toStdString();
        if (c.stops) {
            EXPECT_EQ(r.code, 1) << r.said.toStdString();
            EXPECT_TRUE(r.said.contains("build/ holds files of another user")) << r.said.toStdString();
            EXPECT_TRUE(r.said.contains("sudo chown -R lattimo-tester: build")) << r.said.toStdString();
            EXPECT_TRUE(r.said.contains("sudo rm -rf build")) << r.said.toStdString();
            EXPECT_EQ(r.calls, QStringList());
        } else {
            EXPECT_EQ(r.code, 0) << r.said.toStdString();
            EXPECT_EQ(r.calls, QStringList({"setup", "cmake --preset", "cmake --build"}));
        }
    }
}
