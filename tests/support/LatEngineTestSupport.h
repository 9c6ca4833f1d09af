#pragma once

// Helpers for tests that drive the stand-in engine: its journal of invocations, the test
// controls in the environment, and checks that no engine process is left behind.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace LatEngineTest {

// One invocation of lat-engine (or one note of a running engine), as its journal has it.
struct JournalEntry
{
    qint64 t = 0; // milliseconds since the epoch
    // When the process was made (its launcher's fork), in milliseconds since the epoch, to
    // within a clock tick: the time to measure a launcher's delays by, since exec and start-up
    // before `t` take long on a busy machine. `t` for notes.
    qint64 started = 0;
    qint64 pid = 0;
    QStringList args;
    QJsonObject env;
    QString note;
    QJsonObject fields; // the whole entry, for a note's own fields
};

// The journal file in the current HOME; LAT_ENGINE_TEST_JOURNAL points there.
QString journalPath();
QList<JournalEntry> readJournal();
// Entries whose arguments are exactly these words.
QList<JournalEntry> invocations(const QStringList& args);
QList<JournalEntry> notes(const QString& note);
// Subscribers that the engine had taken on so far: every event after that reaches them.
int subscribersConnected();

// Whether a process id names a live process (a zombie counts as gone).
bool processAlive(qint64 pid);
// Every "launch" in the journal has ended.
bool noEngineLeft();
// The live processes in a process group (an engine's, by its id), zombies left out.
QList<qint64> processGroupMembers(qint64 group);
// Whether a process id names any process at all, a zombie included: one that ended but was
// never reaped is still there.
bool processExists(qint64 pid);

// Marks onboarding as completed in the current HOME's user defaults file, for an app
// started as a process.
void markOnboardingCompleted();
// Writes engine.toml with this many virtual workspaces.
void writeEngineConfig(int workspaces);

// Sets environment variables for the scope and puts the old values back afterwards.
class ScopedEnv
{
public:
    explicit ScopedEnv(std::initializer_list<std::pair<const char*, QString>> values);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

} // namespace LatEngineTest
