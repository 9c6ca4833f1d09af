#include "Core/Engine/LatEngineProcess.h"

#include "Base/LatSharedInstance.h"
#include "Core/Engine/EngineController.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace LatEngineProcess {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds killGrace = 2s;

void endChildren(QObject& owner, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(std::max(timeout, 0ms));
    const auto processes = owner.findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    // Every one is told first, so their ends overlap.
    for (QProcess* process : processes) {
        process->disconnect();
        if (process->state() != QProcess::NotRunning)
            process->kill();
    }
    for (QProcess* process : processes) {
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(int(deadline.remainingTime()));
        // Never destroyed while it runs: that would wait for it without a limit.
        if (process->state() == QProcess::NotRunning)
            delete process;
    }
}

class HelperOwner : public QObject
{
public:
    ~HelperOwner() override { endChildren(*this, 2s); }
};

} // namespace

QObject& helpers()
{
    return LatSharedInstance<HelperOwner>::get([] { return new HelperOwner; });
}

void endHelpers(std::chrono::milliseconds timeout) { endChildren(helpers(), timeout); }

void configure(QProcess& process, const QString& executable, const QStringList& arguments)
{
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setProcessEnvironment(EngineController::engineEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The app may have died before the line above took effect.
        if (::getppid() != parent)
            ::_exit(1);
    });
}

void run(const QString& executable, const QStringList& arguments, std::chrono::milliseconds timeout,
         const QObject* context, std::function<void(std::optional<QByteArray>)> done)
{
    // Not the caller's: the process lives until it has ended, whoever asked for it.
    auto* process = new QProcess(&helpers());
    configure(*process, executable, arguments);
    process->setStandardErrorFile(QProcess::nullDevice());

    const QPointer<const QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto answered = std::make_shared<bool>(false);
    // Answers once: with the output after an exit in time, else with nothing.
    auto answer = [=](bool exited, const QByteArray& output) {
        if (*answered)
            return;
        *answered = true;
        if (done && (!hasContext || guard))
            done(exited ? std::optional<QByteArray>(output) : std::nullopt);
    };

    // Read as it comes, so that an answer that doesn't end fills no more than the limit.
    auto output = std::make_shared<QByteArray>();
    auto overLimit = [=] {
        output->append(process->readAllStandardOutput());
        return output->size() > maxOutput;
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [=] {
        if (!overLimit())
            return;
        answer(false, {});
        *output = QByteArray();
        process->disconnect();
        process->closeReadChannel(QProcess::StandardOutput);
        retire(process);
    });
    QObject::connect(process, &QProcess::finished, process, [=] {
        const bool tooMuch = overLimit();
        answer(!tooMuch, *output);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [=](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer(false, {});
        process->deleteLater();
    });
    QTimer::singleShot(timeout, process, [=] {
        if (process->state() == QProcess::NotRunning)
            return;
        answer(false, {});
        process->terminate();
        QTimer::singleShot(killGrace, process, [process] { process->kill(); });
    });
    process->start();
}

void retire(QProcess* process)
{
    if (!process)
        return;
    process->setParent(&helpers());
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->terminate();
    QTimer::singleShot(killGrace, process, [process] { process->kill(); });
}

namespace {
constexpr char groupProperty[] = "latEngineProcessGroup";
}

void noteGroup(QProcess& process)
{
    if (const qint64 pid = process.processId(); pid > 1)
        process.setProperty(groupProperty, pid);
}

void signalGroup(const QProcess& process, int signo)
{
    const qint64 group = process.property(groupProperty).toLongLong();
    if (group > 1)
        ::kill(-pid_t(group), signo);
}

void guardGroup(const QProcess& engine)
{
    const qint64 group = engine.property(groupProperty).toLongLong();
    if (group <= 1)
        return;
    auto* guard = new QProcess(&helpers());
    guard->setProgram(QStringLiteral("/bin/sh"));
    // The app never writes to the guard: `read` returns only at the end of its input, once the
    // app's end of the pipe is closed, and that happens only when the app has gone.
    guard->setArguments({QStringLiteral("-c"), QStringLiteral("read -r _; kill -TERM 0")});
    guard->setStandardOutputFile(QProcess::nullDevice());
    guard->setStandardErrorFile(QProcess::nullDevice());
    // No death signal: it has to outlive the app to act. A group that is gone already (the
    // engine ended at once and was reaped) has nothing left to guard.
    guard->setChildProcessModifier([group] {
        if (::setpgid(0, pid_t(group)) != 0)
            ::_exit(0);
    });
    QObject::connect(guard, &QProcess::finished, guard, &QObject::deleteLater);
    QObject::connect(guard, &QProcess::errorOccurred, guard, [guard](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            guard->deleteLater();
    });
    guard->start();
}

} // namespace LatEngineProcess
