// The engine's output log: appended, kept to its limit by moving it aside, and searched for
// the line that explains an exit.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineOutputLog.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

void writeLog(const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate)
{
    QDir().mkpath(LatPaths::logsDir());
    QFile file(EngineController::logFile());
    ASSERT_TRUE(file.open(mode));
    file.write(bytes);
}

std::string show(const std::optional<QString>& line) { return line ? line->toStdString() : "nothing"; }

QByteArray readLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whole numbered lines of 20 to 119 bytes, at least `bytes` of them in all.
QByteArray lines(qsizetype bytes, int first = 0)
{
    QByteArray out;
    for (int i = first; out.size() < bytes; ++i) {
        const QByteArray head = "line " + QByteArray::number(i) + ' ';
        out += head + QByteArray(20 + (i * 37) % 100 - head.size() - 1, 'x') + '\n';
    }
    return out;
}

// Writes everything into the run's pipe a few kilobytes at a time, as a program would.
void feed(int pipe, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote
            = ::write(pipe, bytes.constData() + done, size_t(std::min<qsizetype>(4000, bytes.size() - done)));
        ASSERT_GT(wrote, 0);
        done += wrote;
    }
}

} // namespace

TEST(EngineLog, LastErrorLinePrefersErrorThenPanicThenErrorWordThenTheLastLine)
{
    const QString a300(300, u'a');
    const QString family = QString::fromUtf8(
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // one character, five code points
    struct Case
    {
        QString text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"Error: first\nthread 'main' panicked at src/main.rs:1\nError: third\n", "Error: third"},
        {"thread 'main' panicked at x\n2024 ERROR lost\n", "thread 'main' panicked at x"},
        {"info one\n2024 ERROR lost display\ninfo two\n", "2024 ERROR lost display"},
        {"plain one\nplain two\n\n", "plain two"},
        // Trimmed before the test, so indentation doesn't hide an error line.
        {"   Error: indented\t\nlater\n", "Error: indented"},
        // Case matters.
        {"error: lower case\nERROR: upper case\nlast\n", "last"},
        {"x ERRORS y\nxERROR y\nlast\n", "last"},
        // Every kind of line break splits.
        {"Error: a\r\nb\rc\x0b"
         "d\x0c"
         "e" + QString(QChar(0x85))
             + "f" + QString(QChar(0x2028)) + "g" + QString(QChar(0x2029)) + "Error: h",
         "Error: h"},
        {"Error: crlf\r\nnext\r\n", "Error: crlf"},
        {"", std::nullopt},
        {" \n\t\r\n  \n", std::nullopt},
        // The cut counts what a reader sees as characters.
        {a300, a300},
        {a300 + "b", a300 + QChar(0x2026)},
        {QString(299, u'a') + family + "tail", QString(299, u'a') + family + QChar(0x2026)},
        {QString(299, u'a') + family, QString(299, u'a') + family},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(EngineController::lastErrorLine(c.text)), show(c.expected)) << c.text.left(60).toStdString();
}

TEST(EngineLog, LastEngineErrorSearchesWhatTheRunWroteWithinTheLast16384Bytes)
{
    LatTestEnv::isolateHome();
    const QByteArray earlier = QByteArray(79990, 'x') + "\nError: from the run before\n";

    struct Case
    {
        const char* what;
        QByteArray sinceLaunch;
        std::optional<QString> expected;
    };
    const QByteArray outsideWindow = "Error: too early to be searched\n" + QByteArray(20000, 'y') + "\nlast plain\n";
    const QByteArray atWindowEdge = QByteArray(100, 'z') + "\nError: just inside\n" + QByteArray(16000, 'w') + "\n";
    const Case cases[] = {
        {"a run that wrote an error line", "starting\nError: boom\nbye\n", "Error: boom"},
        {"nothing since the launch: the earlier run's error is not this run's", "", std::nullopt},
        {"only the last 16384 bytes are read", outsideWindow, "last plain"},
        {"an error inside the window is found", atWindowEdge, "Error: just inside"},
    };
    for (const auto& c : cases) {
        writeLog(earlier + c.sinceLaunch);
        EXPECT_EQ(show(EngineController::lastEngineError(quint64(c.sinceLaunch.size()))), show(c.expected)) << c.what;
    }

    // A window that begins inside a multi-byte character decodes with a replacement, no harm.
    QByteArray accents;
    while (accents.size() < 20000)
        accents += "\xC3\xA9";      // é
    writeLog("x" + accents + "\n"); // characters begin at odd offsets; the window at an even one
    const auto line = EngineController::lastEngineError(quint64(accents.size() + 2));
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->startsWith(QChar(0xFFFD)));
    EXPECT_EQ(line->size(), 301);

    // A log holding less than the run wrote (the file was replaced) and a missing file give
    // nothing.
    writeLog("short\n");
    EXPECT_EQ(show(EngineController::lastEngineError(1000)), "nothing");
    QFile::remove(EngineController::logFile());
    EXPECT_EQ(show(EngineController::lastEngineError(6)), "nothing");
}

TEST(EngineLog, OpenLogAppendsAndNeverTruncates)
{
    const QString home = LatTestEnv::isolateHome();
    EXPECT_EQ(EngineController::logFile(), home + "/.local/state/Lattimo/engine-stdout.log");
    writeLog("first run\n");
    {
        const auto log = EngineController::openLog();
        ASSERT_TRUE(log);
        EXPECT_EQ(log->size(), 10);
        log->write("second run\n");
    }
    QFile file(EngineController::logFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "first run\nsecond run\n");

    // Created empty when missing; no log folder at all gives nothing.
    QFile::remove(EngineController::logFile());
    EXPECT_TRUE(EngineController::openLog());
    EXPECT_TRUE(QFile::exists(EngineController::logFile()));
    QDir(LatPaths::logsDir()).removeRecursively();
    EXPECT_FALSE(EngineController::openLog());
}

// Whatever a run writes, the log and its previous file each stay within the limit, together
// they are the end of the stream with nothing lost or repeated, each begins with a whole line,
// and the line that explains the exit is found though the log was moved aside on its way.
TEST(EngineLog, TheLogStaysWithinItsLimitAndTheExitsReasonSurvivesTheMove)
{
    constexpr qint64 limit = 10000;
    struct Case
    {
        const char* what;
        QByteArray before; // in the log before the run
        QByteArray run;
        const char* reason;
    };
    const Case cases[] = {
        {"the reason in a fresh log, after two moves", {}, lines(25000) + "Error: late\n", "Error: late"},
        {"the reason in the previous file, a little more in the fresh log", lines(3000),
         lines(6000, 100) + "Error: before the move\n" + lines(3000, 200), "Error: before the move"},
        {"a line longer than the whole limit is cut",
         {},
         QByteArray(25000, 'y') + "\nError: after a long line\n",
         "Error: after a long line"},
        // An older version kept no limit: only the end of its log stays.
        {"a log far past the limit left from before", lines(50000), "Error: first words\n", "Error: first words"},
        {"a run that fits", lines(200), lines(500) + "Error: small\n", "Error: small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LatTestEnv::isolateHome();
        LatPaths::ensureDirs();
        const QString log = EngineController::logFile();
        const QString previous = LatEngineOutputLog::previousFile(log);
        writeLog(c.before);

        LatEngineOutputLog output(limit);
        const int pipe = output.beginRun(EngineController::openLog());
        ASSERT_GE(pipe, 0);
        feed(pipe, c.run);
        const quint64 written = output.settle();
        ::close(pipe);

        EXPECT_EQ(written, quint64(c.run.size()));
        EXPECT_EQ(show(EngineController::lastEngineError(written)), c.reason);
        const QByteArray current = readLog(log);
        const QByteArray moved = readLog(previous);
        EXPECT_LE(current.size(), limit);
        EXPECT_LE(moved.size(), limit);
        const QByteArray stream = c.before + c.run;
        EXPECT_TRUE(stream.endsWith(moved + current)) << moved.size() << " + " << current.size();
        EXPECT_GE(moved.size() + current.size(), std::min<qsizetype>(c.run.size(), limit));
        for (const QByteArray& file : {moved, current}) {
            if (!file.isEmpty() && file.size() < c.run.size()) {
                EXPECT_TRUE(file.startsWith("line ") || file.startsWith("Error:") || file.startsWith('y'))
                    << file.left(40).toStdString();
            }
        }
        if (c.before.size() + c.run.size() <= limit) {
            EXPECT_FALSE(QFileInfo::exists(previous));
        }
    }
}

// A log linked to /dev/null is switched off: never moved, however much the engine says.
TEST(EngineLog, ALogLinkedToADeviceIsNeverMoved)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    const QString log = EngineController::logFile();
    ASSERT_TRUE(QFile::link("/dev/null", log));
    LatEngineOutputLog output(1000);
    const int pipe = output.beginRun(EngineController::openLog());
    ASSERT_GE(pipe, 0);
    const QByteArray run = lines(20000) + "Error: unheard\n";
    feed(pipe, run);
    EXPECT_EQ(output.settle(), quint64(run.size()));
    ::close(pipe);
    EXPECT_EQ(QFileInfo(log).symLinkTarget(), "/dev/null");
    EXPECT_FALSE(QFileInfo::exists(LatEngineOutputLog::previousFile(log)));
    EXPECT_EQ(show(EngineController::lastEngineError(quint64(run.size()))), "nothing");
}
