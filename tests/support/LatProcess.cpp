#include "support/LatProcess.h"
#include "Base/LatFileWriter.h"

#include "support/LatEngineTestSupport.h"

#include <QTest>
#include <csignal>

#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void LatProcess::startApp(QProcess& process, const QStringList& extraEnv, const QString& program)
{
    // The app reads what this process set (the user defaults, written in the background):
    // every queued write lands before it starts.
    LatFileWriter::shared().flush();
    QProcessEnvironment env = LatTestEnv::processEnvironment();
    for (const QString& entry : extraEnv) {
        const int eq = entry.indexOf(u'=');
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    // A test that dies mid-way takes the app, and with it the app's engine, along.
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test)
            ::_exit(1);
    });
    process.start(program.isEmpty() ? LatTestEnv::appPath() : program, {});
}

void LatProcess::sendSignal(const QProcess& process, int signo)
{
    // A process that never started or has ended has the id 0, and kill(0) would signal the
    // test's own process group: CTest and the script that ran it with it.
    if (const pid_t pid = pid_t(process.processId()); pid > 0)
        ::kill(pid, signo);
}

int LatProcess::openSockets()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int sockets = 0;
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        sockets += fd.symLinkTarget().contains(QLatin1String("socket:")) ? 1 : 0;
    return sockets;
}

LatAppProcess::LatAppProcess(QStringList env, const QString& program)
{
    env << "LAT_ENGINE_TEST_JOURNAL=" + LatEngineTest::journalPath();
    LatProcess::startApp(process, env, program);
    started = process.waitForStarted(10000);
}

LatAppProcess::~LatAppProcess()
{
    if (process.state() != QProcess::NotRunning) {
        LatProcess::sendSignal(process, SIGTERM);
        process.waitForFinished(15000);
    }
}

const QString& LatAppProcess::stderrText()
{
    m_stderr += QString::fromUtf8(process.readAllStandardError());
    return m_stderr;
}

bool LatAppProcess::waitForStderr(const QString& text, int timeoutMs)
{
    return QTest::qWaitFor([&] { return stderrText().contains(text); }, timeoutMs);
}
