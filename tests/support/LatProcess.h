#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>

// Helpers for tests that run the real programs as processes.
namespace LatProcess {

// Waits, while processing events, until the condition holds or the time runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// Starts lattimo in the current private HOME, offscreen, with the extra environment.
void startApp(QProcess& process, const QStringList& extraEnv = {});

// Sends a signal to a running process.
void sendSignal(const QProcess& process, int signo);

} // namespace LatProcess
