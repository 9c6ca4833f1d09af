#pragma once

// What every mode of the stand-in engine shares: where things live, its own log, the test
// journal and the test controls read from the environment.
#include <QJsonObject>
#include <QString>

namespace StandIn {

// The engine's state folder: XDG_STATE_HOME (the app passes its own "state" folder), else
// ~/.local/state.
QString stateDir();
// The local socket through which "subscribe", "query" and "send-cmd" reach the running engine.
QString socketPath();
// "engine.log" in the app's logs folder, ~/.local/state/Lattimo, found from HOME alone.
QString logPath();

// Appends a time-stamped line to engine.log; errors are ignored.
void log(const QString& line);
// Prints one line and flushes at once: stdout and stderr usually go to a file.
void say(const QString& line);
void sayError(const QString& line);

// Test controls (see README.md). Seconds may have fractions; absent or unreadable gives the
// fallback.
double envSeconds(const char* name, double fallback);
int envInt(const char* name, int fallback);
bool envFlag(const char* name);

// LAT_ENGINE_TEST_FLOOD=BYTES: prints that many bytes of numbered lines on stdout, as fast
// as the output takes them, as a chatty engine would.
void floodOnRequest();

// Appends one JSON line to the file named by LAT_ENGINE_TEST_JOURNAL, when set. Every entry
// carries the time in milliseconds since the epoch ("t") and the process id ("pid").
void journal(QJsonObject entry);
// The journal entry of this invocation: its arguments and the engine variables it sees.
void journalInvocation(const QStringList& args);

// Sleeps without an event loop; for the clients' test delays.
void sleepSeconds(double seconds);

} // namespace StandIn
