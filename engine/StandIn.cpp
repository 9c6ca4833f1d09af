/*
 * Holds the helpers every mode shares. It works out the state folder and socket path, appends
 * time-stamped lines to a log under the home folder, prints flushed lines to stdout and stderr,
 * and reads the test controls from the environment. The journal appends one JSON line per entry to
 * the file named by LAT_ENGINE_TEST_JOURNAL. The invocation entry adds the process start time,
 * worked out from /proc.
 */
#include "StandIn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace StandIn {

QString stateDir()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty XDG_STATE_HOME counts as unset.
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : xdg;
}

QString socketPath() { return stateDir() + QStringLiteral("/lat-engine.sock"); }

// Unlike stateDir, this ignores XDG_STATE_HOME, so the log stays under the home folder even when
// the state folder moves.
QString logPath() { return QDir::homePath() + QStringLiteral("/.local/state/Lattimo/engine.log"); }

void log(const QString& line)
{
    // The folder is made on each call, and the file is opened and closed for each line, so every
    // line reaches disk at once.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.local/state/Lattimo"));
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // Each line reads "stamp [pid] text", so lines from several processes can be told apart.
    file.write(QStringLiteral("%1 [%2] %3\n").arg(stamp).arg(::getpid()).arg(line).toUtf8());
}

static void printTo(FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void say(const QString& line) { printTo(stdout, line); }
void sayError(const QString& line) { printTo(stderr, line); }

double envSeconds(const char* name, double fallback)
{
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    // A negative value falls back just as "abc" does, so "-1" gives the fallback.
    return ok && value >= 0 ? value : fallback;
}

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

bool envFlag(const char* name)
{
    const QByteArray value = qgetenv(name);
    // Only empty or "0" is false; any other value, even "no", turns the flag on.
    return !value.isEmpty() && value != "0";
}

void floodOnRequest()
{
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("LAT_ENGINE_TEST_FLOOD").toLongLong(&ok);
    if (!ok || bytes <= 0)
        return;
    // Lines of 100 bytes, handed over 64 KiB at a time.
    QByteArray block;
    // Each line is exactly 100 bytes: the 23-byte prefix, six digits and a space make 30, then 69
    // x's and a newline. Lines are added until the block reaches 64 KiB, so it is 656 lines, 65600
    // bytes.
    for (int line = 0; block.size() < 64 * 1024; ++line) {
        const QByteArray text = "lat-engine: flood line " + QByteArray::number(line).rightJustified(6, '0') + ' ';
        block += text + QByteArray(100 - 1 - text.size(), 'x') + '\n';
    }
    // Whole lines: the count is rounded up to the next line's end.
    for (qint64 left = (bytes + 99) / 100 * 100; left > 0; left -= block.size())
        std::fwrite(block.constData(), 1, size_t(std::min<qint64>(left, block.size())), stdout);
    std::fflush(stdout);
}

void journal(QJsonObject entry)
{
    const QString path = qEnvironmentVariable("LAT_ENGINE_TEST_JOURNAL");
    if (path.isEmpty())
        return;
    // "t" and "pid" overwrite any keys of the same name already in the entry.
    entry.insert(QStringLiteral("t"), double(QDateTime::currentMSecsSinceEpoch()));
    entry.insert(QStringLiteral("pid"), double(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per entry: with O_APPEND, entries of concurrent processes never interleave.
    file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

// When this process was made, in milliseconds since the epoch: the moment its launcher acted,
// whatever time exec and start-up took on a busy machine. The kernel counts it in clock ticks
// since boot; /proc/self/stat has it as the 22nd field.
static std::optional<double> processStartedMs()
{
    QFile file(QStringLiteral("/proc/self/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    // The command name may hold spaces and parentheses: count fields after the last ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const qulonglong ticks = fields.value(22 - 3).toULongLong(&ok);
    const long hz = ::sysconf(_SC_CLK_TCK);
    timespec boot = {};
    if (!ok || hz <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return std::nullopt;
    const double sinceBootMs = double(boot.tv_sec) * 1000 + double(boot.tv_nsec) / 1e6;
    const double startedSinceBootMs = double(ticks) * 1000 / double(hz);
    // Now minus the time since start. If the machine booted 1000 s ago and the process started at
    // tick 90000 at 100 Hz (900 s after boot), it started 100 s before now.
    return double(QDateTime::currentMSecsSinceEpoch()) - (sinceBootMs - startedSinceBootMs);
}

void journalInvocation(const QStringList& args)
{
    QJsonObject env;
    for (const char* name : {"PANERU_CONFIG", "XDG_STATE_HOME", "LAT_EMBEDDED"}) {
        if (qEnvironmentVariableIsSet(name))
            env.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    QJsonObject entry = {{QStringLiteral("args"), QJsonArray::fromStringList(args)}, {QStringLiteral("env"), env}};
    if (const auto started = processStartedMs())
        entry.insert(QStringLiteral("started"), std::round(*started));
    journal(entry);
}

void sleepSeconds(double seconds)
{
    // Zero or negative seconds skip the sleep, and fractions below a millisecond are cut off.
    if (seconds > 0)
        QThread::msleep(static_cast<unsigned long>(seconds * 1000));
}

} // namespace StandIn
