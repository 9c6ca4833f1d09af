#include "support/LatProcess.h"

#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

bool LatProcess::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

void LatProcess::startApp(QProcess& process, const QStringList& extraEnv)
{
    QProcessEnvironment env = LatTestEnv::processEnvironment();
    for (const QString& entry : extraEnv) {
        const int eq = entry.indexOf(u'=');
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.start(LatTestEnv::appPath(), {});
}

void LatProcess::sendSignal(const QProcess& process, int signo) { ::kill(pid_t(process.processId()), signo); }
