// The engine's output log: appended, never truncated, and searched for the line that
// explains an exit.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void writeLog(const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate)
{
    QDir().mkpath(LatPaths::logsDir());
    QFile file(EngineController::logFile());
    ASSERT_TRUE(file.open(mode));
    file.write(bytes);
}

std::string show(const std::optional<QString>& line) { return line ? line->toStdString() : "nothing"; }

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
    const quint64 launchOffset = quint64(earlier.size());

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
        EXPECT_EQ(show(EngineController::lastEngineError(launchOffset)), show(c.expected)) << c.what;
    }

    // A window that begins inside a multi-byte character decodes with a replacement, no harm.
    QByteArray accents;
    while (accents.size() < 20000)
        accents += "\xC3\xA9";      // é
    writeLog("x" + accents + "\n"); // characters begin at odd offsets; the window at an even one
    const auto line = EngineController::lastEngineError(0);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->startsWith(QChar(0xFFFD)));
    EXPECT_EQ(line->size(), 301);

    // An offset past the end (the file was replaced) and a missing file give nothing.
    writeLog("short\n");
    EXPECT_EQ(show(EngineController::lastEngineError(1000)), "nothing");
    QFile::remove(EngineController::logFile());
    EXPECT_EQ(show(EngineController::lastEngineError(0)), "nothing");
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
