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

// Sends a signal to a running process.
void sendSignal(const QProcess& process, int signo);

} // namespace LatProcess
