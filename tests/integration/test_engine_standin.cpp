// The stand-in engine on its own: its configuration, its socket clients, its events and
// its test controls, which every other engine test relies on.
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatEngineProcess.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace LatEngineTest;

namespace {

// lat-engine with the app's engine environment; it dies with the test.
void startEngine(QProcess& process, const QStringList& args)
{
    // ASSERT_TRUE here only returns from this helper, so on failure the calling test goes on and
    // then fails on its own wait for output that never comes.
    LatEngineProcess::configure(process, LatTestEnv::enginePath(), args);
    process.start();
    ASSERT_TRUE(process.waitForStarted(10000));
}

// status stays -1 when the process did not finish in time or did not exit normally, so callers can
// tell those cases apart from any real exit code.
struct Result
{
    int status = -1;
    QByteArray out, err;
};

// Runs a client or a launch that ends by itself, waits up to 15 seconds, and collects both output
// streams.
Result runEngine(const QStringList& args)
{
    QProcess process;
    LatEngineProcess::configure(process, LatTestEnv::enginePath(), args);
    process.start();
    Result r;
    // On timeout the output is left unread and the QProcess destructor ends the still-running
    // process.
    if (!process.waitForFinished(15000))
        return r;
    // A crash exit is folded into -1, so a check such as EXPECT_EQ(status, 1) fails for a process
    // ended by a signal instead of reading the crash's exit code as a status.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

void writeConfigText(const QByteArray& text)
{
    // The folders must exist before QSaveFile can create its temporary file beside the target,
    // which matters after isolateHome has made a fresh home.
    LatPaths::ensureDirs();
    // Replaced, not rewritten in place, as the app does.
    QSaveFile file(LatPaths::engineConfigFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // commit renames the finished temporary file over the old one, so an engine that reacts to the
    // change never reads a half-written file.
    ASSERT_TRUE(file.commit());
}

bool stopWithSigterm(QProcess& process)
{
    process.terminate();
    // terminate sends SIGTERM on Unix; only a normal exit with code 0 within 10 seconds counts, so
    // a crash, a nonzero status or a hang all return false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

TEST(StandInEngine, ReadsItsConfigurationAndFailsOnlyOnOneItCannotParse)
{
    LatTestEnv::isolateHome();
    // A config of nullopt means no file at all, giving the defaults case; says is a substring
    // expected on standard output.
    struct Case
    {
        const char* what;
        std::optional<QByteArray> config;
        QByteArray says;
    };
    const Case cases[] = {
        {"no file: defaults", std::nullopt, "no configuration at"},
        {"a file without the count", "[options]\nfocus_follows_mouse = true\n", "1 workspace(s)"},
        {"the count", "[options]\ndefault_workspaces = 4\n", "4 workspace(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the file first keeps each case on its own input rather than inheriting the
        // previous case's file.
        QFile::remove(LatPaths::engineConfigFile());
        if (c.config)
            writeConfigText(*c.config);
        QProcess engine;
        startEngine(engine, {"launch"});
        // peek leaves the bytes unread, so readAllStandardOutput on the next line still sees the
        // whole start-up output including the summary line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.peek(4096).contains("running"); }, 10000));
        EXPECT_TRUE(engine.readAllStandardOutput().contains(c.says));
        EXPECT_TRUE(stopWithSigterm(engine)) << "SIGTERM ends it with status 0";
    }

    // The header lacks its closing bracket, so the file cannot be parsed and the launch ends by
    // itself, which lets runEngine wait for it.
    writeConfigText("[options\ndefault_workspaces = 4\n");
    const Result bad = runEngine({"launch"});
    EXPECT_NE(bad.status, 0);
    EXPECT_TRUE(bad.err.startsWith("Error: ")) << bad.err.toStdString();
}

// The TOML reader builds a table per part of a dotted key and frees them recursively: a deep
// enough file would end the engine with a stack overflow (signal 11). It is refused with an
// error line and status 1 instead, at launch and at a reload (which keeps the last good one).
TEST(StandInEngine, RefusesAConfigurationNestedTooDeep)
{
    LatTestEnv::isolateHome();
    // Joins copies of a part: repeated("a", 3, ".") gives "a.a.a".
    const auto repeated = [](const QByteArray& part, int times, const QByteArray& separator) {
        return QList<QByteArray>(times, part).join(separator);
    };
    // line is the line number the error must name; it is only checked for refused cases.
    const struct
    {
        const char* what;
        QByteArray text;
        bool refused;
        int line;
    } cases[] = {
        {"a dotted key of 40,000 parts", "[options]\n" + repeated("a", 40000, ".") + " = 1\n", true, 2},
        {"a header of 65 parts", "[" + repeated("t", 65, ".") + "]\nx = 1\n", true, 1},
        {"a key of 60 parts under a header of 5", "[a.b.c.d.e]\n" + repeated("k", 60, ".") + " = 1\n", true, 2},
        {"300 nested arrays", "x = 1\ny = " + QByteArray(300, '[') + QByteArray(300, ']') + "\n", true, 2},
        {"inline tables 65 deep", "x = " + repeated("{ a = ", 65, "") + "1" + QByteArray(65, '}') + "\n", true, 1},
        {"64 levels, the most there may be", "[" + repeated("t", 32, ".") + "]\n" + repeated("k", 32, ".") + " = 1\n",
         false, 0},
        {"dots and brackets inside strings and comments",
         "[options]\n\"" + repeated("a", 200, ".") + "\" = \"" + QByteArray(300, '[') + "\" # "
             + repeated("b", 200, ".") + "\nm = '''\n" + QByteArray(300, '{') + "\n'''\nn = [1.5, 2.5]\n",
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfigText(c.text);
        if (!c.refused) {
            QProcess engine;
            startEngine(engine, {"launch"});
            ASSERT_TRUE(QTest::qWaitFor([&] { return engine.peek(4096).contains("running"); }, 10000))
                << engine.readAllStandardError().toStdString();
            EXPECT_TRUE(stopWithSigterm(engine));
            continue;
        }
        const Result r = runEngine({"launch"});
        EXPECT_EQ(r.status, 1) << "an exit status, not a signal";
        const QString expected
            = QString("Error: cannot parse configuration %1: nested deeper than 64 levels (line %2, ")
                  .arg(LatPaths::engineConfigFile())
                  .arg(c.line);
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(expected)) << r.err.toStdString();
        // Exactly one newline means a single error line and nothing more on the error stream.
        EXPECT_EQ(r.err.count('\n'), 1) << "one line";
    }

    // A running engine keeps its configuration when the replacement is too deep.
    writeConfigText("[options]\ndefault_workspaces = 3\n");
    QProcess engine;
    startEngine(engine, {"launch"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.peek(4096).contains("running"); }, 10000));
    // readAllStandardError consumes what it returns, so the text is accumulated across polls in
    // case the message arrives in pieces.
    QByteArray errors;
    writeConfigText("[options]\n" + repeated("a", 40000, ".") + " = 1\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            errors += engine.readAllStandardError();
            return errors.contains("nested deeper than 64 levels");
        },
        10000));
    EXPECT_EQ(engine.state(), QProcess::Running);
    // Switching to workspace 3 succeeds only while at least three workspaces exist, so success
    // shows the configuration of 3 was kept.
    EXPECT_EQ(runEngine({"send-cmd", "window", "virtualnum", "3"}).status, 0) << "three workspaces still";
    EXPECT_TRUE(stopWithSigterm(engine));
}

TEST(StandInEngine, StreamsEventsAnswersQueriesAndFollowsAReplacedConfiguration)
{
    LatTestEnv::isolateHome();
    ScopedEnv journal({{"LAT_ENGINE_TEST_JOURNAL", journalPath()}});
    writeConfigText("[options]\ndefault_workspaces = 4\n");
    QProcess engine, subscriber;
    startEngine(engine, {"launch"});
    startEngine(subscriber, {"subscribe", "--json"});
    // The engine notes the subscriber once every event reaches it.
    ASSERT_TRUE(QTest::qWaitFor([] { return subscribersConnected() == 1; }, 10000));

    QList<QJsonObject> events;
    // Each event is one JSON line; if no full line arrives within 10 seconds an empty object is
    // returned, so the field checks fail instead of the test hanging.
    auto nextEvent = [&]() -> QJsonObject {
        if (!QTest::qWaitFor([&] { return subscriber.canReadLine(); }, 10000))
            return {};
        return QJsonDocument::fromJson(subscriber.readLine()).object();
    };

    // Each command's event is read before the next command is sent, so events pair with the
    // commands in order.
    EXPECT_EQ(runEngine({"send-cmd", "window", "virtualnum", "3"}).status, 0);
    QJsonObject event = nextEvent();
    EXPECT_EQ(event.value("event").toString(), "virtual_workspace_changed");
    EXPECT_EQ(event.value("active").toObject().value("virtual_workspace_number").toInt(), 3);

    EXPECT_EQ(runEngine({"send-cmd", "app", "focus", "Files", "org.gnome.Nautilus"}).status, 0);
    event = nextEvent();
    EXPECT_EQ(event.value("event").toString(), "window_focused");
    EXPECT_EQ(event.value("app_name").toString(), "Files");
    EXPECT_EQ(event.value("virtual_workspace_number").toInt(), 3);

    // 9 lies beyond the four configured workspaces, so the command is refused with status 1 and no
    // event.
    const Result outside = runEngine({"send-cmd", "window", "virtualnum", "9"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_TRUE(outside.err.startsWith("Error: "));

    // The query reflects both earlier commands: workspace 3 and the focused bundle id.
    const QJsonObject active = QJsonDocument::fromJson(runEngine({"query", "active", "--json"}).out).object();
    EXPECT_EQ(active.value("active").toObject().value("virtual_workspace_number").toInt(), 3);
    EXPECT_EQ(active.value("active").toObject().value("focused_bundle_id").toString(), "org.gnome.Nautilus");

    // Fewer workspaces now: the current one moves into range and the engine says so.
    writeConfigText("[options]\ndefault_workspaces = 2\n");
    // No command is sent here; the event arrives only because the engine reacts to the replaced
    // file.
    event = nextEvent();
    EXPECT_EQ(event.value("event").toString(), "windows_changed");
    EXPECT_EQ(event.value("virtual_workspace_number").toInt(), 2);

    // "quit" ends the engine, and with it the subscriber.
    EXPECT_EQ(runEngine({"send-cmd", "quit"}).status, 0);
    // The engine ends with status 0, and the subscriber, losing its engine, ends with 0 too.
    ASSERT_TRUE(engine.waitForFinished(10000));
    EXPECT_EQ(engine.exitCode(), 0);
    ASSERT_TRUE(subscriber.waitForFinished(10000));
    EXPECT_EQ(subscriber.exitCode(), 0);

    // Without an engine the clients say so.
    for (const QStringList& args : {QStringList{"send-cmd", "quit"}, QStringList{"query", "active", "--json"}}) {
        // With no engine both clients fail the same way, with status 1 and this error prefix.
        const Result r = runEngine(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith("Error: the engine is not running")) << r.err.toStdString();
    }
}

TEST(StandInEngine, TestControlsFailLaunchesAndEndRunsOnRequest)
{
    LatTestEnv::isolateHome();
    QFile journalFile(journalPath());
    {
        // The first two launches fail with status 4 and the given error line, and later ones run;
        // the scope restores the environment so the next block starts without these settings.
        ScopedEnv env({{"LAT_ENGINE_TEST_FAIL_LAUNCHES", "2"},
                       {"LAT_ENGINE_TEST_EXIT_STATUS", "4"},
                       {"LAT_ENGINE_TEST_ERROR_LINES", "Error: not yet"},
                       {"LAT_ENGINE_TEST_JOURNAL", journalPath()}});
        for (int i = 0; i < 2; ++i) {
            const Result r = runEngine({"launch"});
            EXPECT_EQ(r.status, 4);
            EXPECT_EQ(r.err, "Error: not yet\n");
        }
        QProcess third;
        startEngine(third, {"launch"});
        // Still running after one second shows the third launch was not failed.
        EXPECT_FALSE(third.waitForFinished(1000)) << "the third launch runs";
        EXPECT_TRUE(stopWithSigterm(third));
        // Failed launches are recorded as well, so all three appear.
        EXPECT_EQ(invocations({"launch"}).size(), 3);
    }
    {
        // The engine ends itself by a signal after the delay; the test expects CrashExit with that
        // same number as exitCode.
        ScopedEnv env({{"LAT_ENGINE_TEST_EXIT_AFTER", "0.2"}, {"LAT_ENGINE_TEST_EXIT_SIGNAL", "9"}});
        QProcess engine;
        startEngine(engine, {"launch"});
        ASSERT_TRUE(engine.waitForFinished(10000));
        EXPECT_EQ(engine.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(engine.exitCode(), 9);
    }
    // The engine's own log sits in the app's logs folder.
    EXPECT_TRUE(QFile::exists(LatPaths::logsDir() + "/engine.log"));
}
