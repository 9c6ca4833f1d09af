// Short engine processes with a time limit, commands, and the engine's output log.
#include "Core/Engine/EngineController.h"

#include "Base/LatRegularFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatEngineOutputLog.h"
#include "Core/Engine/LatEngineProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTextBoundaryFinder>

void EngineController::send(const QStringList& words)
{
    const auto executable = locateEngine();
    if (!executable)
        return;
    // Its outcome is never observed; several may run at once, in no guaranteed order.
    LatEngineProcess::run(*executable, QStringList{QStringLiteral("send-cmd")} + words, commandTimeout, nullptr, {});
}

std::optional<QByteArray> EngineController::runAndWait(const QString& executable, const QStringList& arguments,
                                                       std::chrono::milliseconds timeout)
{
    auto* process = new QProcess;
    LatEngineProcess::configure(*process, executable, arguments);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return std::nullopt;
    }
    // Read as it comes, so that an answer that doesn't end fills no more than the limit.
    QDeadlineTimer deadline(std::max(timeout, std::chrono::milliseconds::zero()));
    QByteArray output;
    while (true) {
        output += process->readAllStandardOutput();
        if (output.size() > LatEngineProcess::maxOutput)
            break;
        if (process->state() == QProcess::NotRunning) {
            delete process;
            return output;
        }
        if (deadline.hasExpired())
            break;
        // False once the process has ended (the loop then reads the rest) or its output is
        // closed while it still runs, when only its exit is left to wait for.
        if (!process->waitForReadyRead(int(deadline.remainingTime())) && process->state() != QProcess::NotRunning)
            waitForExit(*process, std::chrono::milliseconds(deadline.remainingTime()));
    }
    // Not waited for any further; it is reaped whenever it ends.
    process->closeReadChannel(QProcess::StandardOutput);
    LatEngineProcess::retire(process);
    return std::nullopt;
}

bool EngineController::waitForExit(QProcess& process, std::chrono::milliseconds timeout)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.waitForFinished(int(std::max(timeout, std::chrono::milliseconds::zero()).count()));
    return process.state() == QProcess::NotRunning;
}

// ---- the output log ----

QString EngineController::logFile() { return LatPaths::logsDir() + QStringLiteral("/engine-stdout.log"); }

std::unique_ptr<QFile> EngineController::openLog()
{
    auto file = std::make_unique<QFile>(logFile());
    // Append only: every run of the engine is kept after the ones before it, as far as the
    // log's limit allows (LatEngineOutputLog).
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return nullptr;
    return file;
}

std::optional<QString> EngineController::lastEngineError(quint64 written)
{
    // What this run wrote, but never more than the window at the end.
    const qint64 wanted = qint64(std::min<quint64>(written, quint64(errorSearchWindow)));
    if (wanted == 0)
        return std::nullopt;
    const QString log = logFile();
    auto bytes = LatRegularFile::tail(log, wanted);
    if (!bytes)
        return std::nullopt;
    // The log reached its limit during the run: the rest is at the end of the previous file.
    // Without one the log holds less than the run wrote: it was replaced meanwhile, and what
    // it holds isn't this run's.
    if (const qint64 missing = wanted - bytes->size(); missing > 0) {
        const auto before = LatRegularFile::tail(LatEngineOutputLog::previousFile(log), missing);
        if (!before)
            return std::nullopt;
        bytes->prepend(*before);
    }
    // Invalid UTF-8 (a read that begins inside a character) becomes replacement characters.
    return lastErrorLine(QString::fromUtf8(*bytes));
}

std::optional<QString> EngineController::lastErrorLine(const QString& text)
{
    auto isLineBreak = [](QChar c) {
        switch (c.unicode()) {
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x0085:
        case 0x2028:
        case 0x2029: return true;
        default: return false;
        }
    };
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QString line = text.sliced(begin, i - begin).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        begin = i + 1;
    }
    if (lines.isEmpty())
        return std::nullopt;

    auto lastWhere = [&](auto&& matches) -> const QString* {
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (matches(*it))
                return &*it;
        }
        return nullptr;
    };
    const QString* picked = lastWhere([](const QString& l) { return l.startsWith(QLatin1String("Error:")); });
    if (!picked)
        picked = lastWhere([](const QString& l) { return l.contains(QLatin1String("panicked at")); });
    if (!picked)
        picked = lastWhere([](const QString& l) { return l.contains(QLatin1String(" ERROR ")); });
    if (!picked)
        picked = &lines.last();

    // Cut by what a reader sees as characters, so no accent or emoji is split.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, *picked);
    int count = 0;
    qsizetype cut = -1;
    while (graphemes.toNextBoundary() >= 0) {
        if (++count == errorLineMaxCharacters)
            cut = graphemes.position();
        else if (count == errorLineMaxCharacters + 1)
            return picked->left(cut) + QChar(0x2026);
    }
    return *picked;
}
