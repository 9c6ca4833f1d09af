#include "support/LatEngineTestSupport.h"

#include "Core/App/LatPaths.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace LatEngineTest {

QString journalPath() { return LatTestEnv::home() + QStringLiteral("/engine-journal.jsonl"); }

QList<JournalEntry> readJournal()
{
    QList<JournalEntry> entries;
    QFile file(journalPath());
    // A journal that is missing or can't be opened, such as before any engine has run, reads as
    // empty.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Blank lines, the empty piece after the final newline and unparsable lines all give an
        // empty object and are skipped.
        if (o.isEmpty())
            continue;
        JournalEntry e;
        e.t = qint64(o.value("t").toDouble());
        // An entry without "started" takes its own t, which is what notes carry.
        e.started = qint64(o.value("started").toDouble(double(e.t)));
        e.pid = qint64(o.value("pid").toDouble());
        for (const auto& a : o.value("args").toArray())
            e.args.append(a.toString());
        e.env = o.value("env").toObject();
        e.note = o.value("note").toString();
        e.fields = o;
        entries.append(e);
    }
    return entries;
}

QList<JournalEntry> invocations(const QStringList& args)
{
    QList<JournalEntry> found;
    for (const auto& e : readJournal()) {
        // Only launches match: a note never counts, whatever its args are.
        if (e.note.isEmpty() && e.args == args)
            found.append(e);
    }
    return found;
}

QList<JournalEntry> notes(const QString& note)
{
    QList<JournalEntry> found;
    for (const auto& e : readJournal()) {
        if (e.note == note)
            found.append(e);
    }
    return found;
}

int subscribersConnected() { return int(notes(QStringLiteral("subscriber-connected")).size()); }

bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) S ...": the state follows the last ')'.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    // The state letter sits two characters past the last ')', after the space, and the last one is
    // used because comm may contain spaces or parentheses: "123 (lat engine) S 1 ..." is alive. Z
    // and X count as gone, as does a stat that is missing or too short.
    return close >= 0 && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
}

bool noEngineLeft()
{
    for (const auto& e : readJournal()) {
        // Every launch this home's journal has recorded is checked, including launches from
        // earlier tests that share the home.
        if (e.note.isEmpty() && processAlive(e.pid))
            return false;
    }
    return true;
}

QList<qint64> processGroupMembers(qint64 group)
{
    QList<qint64> members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid pgrp ...": the fields after the last ')'.
        const QByteArray text = stat.readAll();
        // After ") " the fields run state, ppid, pgrp, so fields[2] is the group: "S 1 4242 ..."
        // puts the process in group 4242.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z" && fields[0] != "X")
            members.append(pid);
    }
    return members;
}

// Unlike processAlive, this counts an unreaped zombie because its /proc directory still exists.
bool processExists(qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

void markOnboardingCompleted()
{
    const QString dir = LatTestEnv::home() + QStringLiteral("/.config/Lattimo");
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/Lattimo.conf"));
    // Truncates any existing file, so other settings in it are lost; a failure to open is ignored.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("[General]\nonboardingCompleted=true\n");
}

void writeEngineConfig(int workspaces)
{
    LatPaths::ensureDirs();
    QFile file(LatPaths::engineConfigFile());
    // Passing 3 writes "default_workspaces = 3" under [options], replacing the whole file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("[options]\ndefault_workspaces = %1\n").arg(workspaces).toUtf8());
}

ScopedEnv::ScopedEnv(std::initializer_list<std::pair<const char*, QString>> values)
{
    for (const auto& [name, value] : values) {
        const QByteArray key(name);
        // Records whether the variable was set at all, so one that was unset before is unset again
        // rather than restored as empty.
        m_saved.emplace_back(key, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toUtf8());
    }
}

ScopedEnv::~ScopedEnv()
{
    // Restoring in reverse means a name given twice ends at the value it had before the first
    // override.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

} // namespace LatEngineTest
