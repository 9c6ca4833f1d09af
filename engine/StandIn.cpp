#include "StandIn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace StandIn {

QString stateDir()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/state") : xdg;
}

QString socketPath() { return stateDir() + QStringLiteral("/lat-engine.sock"); }

QString logPath() { return QDir::homePath() + QStringLiteral("/.local/state/Lattimo/engine.log"); }

void log(const QString& line)
{
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.local/state/Lattimo"));
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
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
    return !value.isEmpty() && value != "0";
}

void journal(QJsonObject entry)
{
    const QString path = qEnvironmentVariable("LAT_ENGINE_TEST_JOURNAL");
    if (path.isEmpty())
        return;
    entry.insert(QStringLiteral("t"), double(QDateTime::currentMSecsSinceEpoch()));
    entry.insert(QStringLiteral("pid"), double(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per entry: with O_APPEND, entries of concurrent processes never interleave.
    file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}

void journalInvocation(const QStringList& args)
{
    QJsonObject env;
    for (const char* name : {"PANERU_CONFIG", "XDG_STATE_HOME", "LAT_EMBEDDED"}) {
        if (qEnvironmentVariableIsSet(name))
            env.insert(QLatin1String(name), qEnvironmentVariable(name));
    }
    journal({{QStringLiteral("args"), QJsonArray::fromStringList(args)}, {QStringLiteral("env"), env}});
}

void sleepSeconds(double seconds)
{
    if (seconds > 0)
        QThread::msleep(static_cast<unsigned long>(seconds * 1000));
}

} // namespace StandIn
