#pragma once

#include "Core/Engine/LatEngineLineBuffer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QObject;
class QProcess;

// The short-lived and long-lived engine processes share one way of being made and let go.
namespace LatEngineProcess {

// The most output a query or command may give, as for one line of the event stream: its
// answer is one line. More than this is a failure, whatever the time limit says.
constexpr qsizetype maxOutput = LatEngineLineBuffer::defaultMaxLineLength;

// Sets program, arguments and the engine's environment, and makes the child lead its own
// process group (a terminal's Ctrl-C reaches only the app, which stops it properly) and die
// with the app, should the app itself be killed.
void configure(QProcess& process, const QString& executable, const QStringList& arguments);

// Runs without blocking, as one of the helpers (below). `done` gets the standard output when
// the process exits within the limit; otherwise (or when it can't be launched) it gets
// nothing, and a process still running at the limit is terminated. Output beyond maxOutput
// ends it the same way, at once. `done` is dropped when `context` is gone by then.
void run(const QString& executable, const QStringList& arguments, std::chrono::milliseconds timeout,
         const QObject* context, std::function<void(std::optional<QByteArray>)> done);

// Lets go of a process that nobody waits for any more: it becomes one of the helpers, is asked
// to end (SIGTERM), killed if it ignores that for 2 seconds, and deleted once it has ended.
// Its signals to others must already be disconnected.
void retire(QProcess* process);

// The helpers: every engine process but the engine itself (queries, commands, a subscriber
// let go, the group's guard) is a child of one owner, not left to free itself when it ends:
// one still running when the event loop stops would never be freed, nor reaped. The owner
// lives as long as the app; dropping it (tests) ends them as endHelpers() does.
QObject& helpers();
// Kills every helper still running (SIGKILL), reaps and deletes them, without calling back
// anyone who waited for them: for the app's last moments. Waits at most `timeoutMs` in all;
// one that hasn't ended by then stays with the owner, never destroyed while it runs.
void endHelpers(std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

// The engine leads its own process group, and what it starts (helpers of its own) is in that
// group: signalling the group, not the engine alone, ends them with it. `noteGroup` keeps the
// group's id on the process object once it has started; `signalGroup` sends `signo` to that
// group. While the process hasn't been reaped its id can't be anyone else's; after, the group
// lives on only while something of the engine's (or its guard) is in it, so it is signalled
// right after the exit is handled and never later.
void noteGroup(QProcess& process);
void signalGroup(const QProcess& process, int signo);

// The engine's death signal reaches only the engine: should the app be killed, what the
// engine started would run on. `guardGroup` puts a guard into the engine's group (a shell,
// one of the helpers) that waits on a pipe only this app holds open. When the app ends
// without stopping the engine, however it ends, the kernel closes the pipe and the guard
// sends SIGTERM to the group, itself included. Being a member, it keeps the group's id from
// being given to anyone else, so it can't signal a stranger; the SIGTERM that ends the group
// at a stop or after an exit ends it too.
void guardGroup(const QProcess& engine);

} // namespace LatEngineProcess
