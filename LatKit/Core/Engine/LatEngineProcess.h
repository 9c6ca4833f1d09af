#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;
class QProcess;

// The short-lived and long-lived engine processes share one way of being made and let go.
namespace LatEngineProcess {

// Sets program, arguments and the engine's environment, and makes the child lead its own
// process group (a terminal's Ctrl-C reaches only the app, which stops it properly) and die
// with the app, should the app itself be killed.
void configure(QProcess& process, const QString& executable, const QStringList& arguments);

// Runs without blocking. `done` gets the standard output when the process exits within the
// limit; otherwise (or when it can't be launched) it gets nothing, and a process still
// running at the limit is terminated. `done` is dropped when `context` is gone by then.
void run(const QString& executable, const QStringList& arguments, int timeoutMs, const QObject* context,
         std::function<void(std::optional<QByteArray>)> done);

// Lets go of a process that nobody waits for any more: it is asked to end (SIGTERM), killed
// if it ignores that for 2 seconds, and deleted once it has ended. Its signals to others
// must already be disconnected.
void retire(QProcess* process);

} // namespace LatEngineProcess
