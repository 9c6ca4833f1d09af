#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// Helpers for tests that run the real programs as processes.
namespace LatProcess {

// Starts lattimo (or a copy of it at `program`) in the current private HOME, offscreen, with
// the extra environment ("NAME=value" sets, "NAME" alone removes). The app dies with the test.
void startApp(QProcess& process, const QStringList& extraEnv = {}, const QString& program = {});

// Sends a signal to a running process; to nothing when it isn't running.
void sendSignal(const QProcess& process, int signo);

// How many sockets this process has open: a connection that something should have closed
// shows here.
int openSockets();

} // namespace LatProcess

// The app as a process with the stand-in engine's journal in the current HOME, its standard
// error collected as it comes; ended with SIGTERM when it goes.
class LatAppProcess
{
public:
    explicit LatAppProcess(QStringList env = {}, const QString& program = {});
    ~LatAppProcess();
    LatAppProcess(const LatAppProcess&) = delete;
    LatAppProcess& operator=(const LatAppProcess&) = delete;

    const QString& stderrText();
    bool waitForStderr(const QString& text, int timeoutMs);

    QProcess process;
    bool started = false;

private:
    QString m_stderr;
};
