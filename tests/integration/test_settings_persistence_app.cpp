// The settings' files in the running application: a burst of changes written in the
// background, a quit (menu, SIGTERM, SIGINT) with a write still queued, a kill -9 in the
// middle of a burst, and the engine following every value the user settles on.
//
// The app is built in a child copy of this test binary (LattimoApp, its delegate and the
// event loop, as main() builds them), so the child can make the changes a window would; the
// parent looks at the files, and starts the real lattimo where a start matters.
#include "Base/LatFileWriter.h"
#include "Core/App/LatApplication.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Settings/LatSettingsStore.h"
#include "LattimoApp.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>

using namespace LatEngineTest;

namespace {

const char* childMode = "LAT_PERSISTENCE_CHILD";
const char* childHome = "LAT_PERSISTENCE_HOME";

// The values a burst steps through: the swipe sensitivity, which the configuration renders.
double burstValue(int step) { return 0.5 + 0.001 * (step % 400); }
LatSettings burstSettings(int step)
{
    LatSettings s;
    s.swipeSensitivity = burstValue(step);
    return s;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList temporaries()
{
    return QDir(LatPaths::appSupportDir())
        .entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

// In the child: the parent's home instead of the child's own.
void useParentHome()
{
    const QByteArray home = qgetenv(childHome);
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(home) + "/.config");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(home) + "/.config");
}

// Runs this test again as a child in the current home with `mode`; the child is returned
// started.
void startChild(QProcess& child, const QString& testName, const QString& mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childMode, mode);
    env.insert(childHome, LatTestEnv::home());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + testName});
}

// What the child does: the app as main() builds it, a burst of `steps` changes, then the
// quit that `mode` names ("menu", "sigterm", "sigint"; "late": the menu's quit, with one more
// change made while the event loop ends, after the delegate's flush, and the process ended by
// exit() as main() ends it), or for "forever" a burst that never ends, one line on stdout per
// change.
void runChild(const QString& mode, int steps)
{
    useParentHome();
    LattimoApp app;
    app.registerWindows();
    app.delegate().start();
    LatSettingsStore& store = LatSettingsStore::shared();
    if (mode == "forever") {
        int step = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ++step;
            store.update([step](LatSettings& s) { s.swipeSensitivity = burstValue(step); });
            std::printf("step %d\n", step);
            std::fflush(stdout);
        });
        ticker.start(0);
        QCoreApplication::exec();
        return;
    }
    // A slow disk: every write of the burst is still queued when the quit comes.
    LatFileWriter::shared().holdForTests();
    for (int step = 1; step <= steps; ++step)
        store.update([step](LatSettings& s) { s.swipeSensitivity = burstValue(step); });
    ASSERT_FALSE(LatFileWriter::shared().isIdle());
    if (mode == "late") {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&store, steps] {
            LatFileWriter::shared().holdForTests();
            store.update([steps](LatSettings& s) { s.swipeSensitivity = burstValue(steps + 1); });
        });
    }
    QTimer::singleShot(0, [mode] {
        if (mode == "menu" || mode == "late")
            LatApplication::quit();
        else
            ::raise(mode == "sigterm" ? SIGTERM : SIGINT);
    });
    const int status = QCoreApplication::exec();
    if (mode == "late")
        std::exit(status); // as main() returns: no test teardown to flush anything
    EXPECT_EQ(status, 0);
}

} // namespace

class QuitWithAPendingWrite : public ::testing::TestWithParam<const char*>
{};

TEST_P(QuitWithAPendingWrite, TheLastValueLandsInBothFiles)
{
    const QString mode = QString::fromLatin1(GetParam());
    if (qEnvironmentVariableIsSet(childMode)) {
        runChild(qEnvironmentVariable(childMode), 60);
        return;
    }
    QProcess child;
    startChild(child,
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "."
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
               mode);
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    if (mode != "late") {
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }

    const int last = mode == "late" ? 61 : 60;
    const auto saved = LatSettings::decode(readAll(LatPaths::settingsFile()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, burstSettings(last));
    EXPECT_EQ(readAll(LatPaths::engineConfigFile()),
              LatConfigGenerator::toml(burstSettings(last), LatConfigWriter::inputs(false)).toUtf8());
    EXPECT_EQ(temporaries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(MenuTermAndInt, QuitWithAPendingWrite, ::testing::Values("menu", "sigterm", "sigint", "late"));

// A kill -9 at any moment of a burst leaves whole files: settings.json a value of the burst,
// engine.toml the rendering of one. The temporaries such a kill leaves are gone after the
// next start of the real app once they are a minute old.
TEST(KillMidBurst, TheFilesAreAlwaysWholeAndTheNextStartClearsTheTemporaries)
{
    if (qEnvironmentVariableIsSet(childMode)) {
        runChild(qEnvironmentVariable(childMode), 0);
        return;
    }
    QSet<QByteArray> renderings;
    for (int step = 0; step < 400; ++step)
        renderings.insert(LatConfigGenerator::toml(burstSettings(step), LatConfigWriter::inputs(false)).toUtf8());
    QSet<double> values;
    for (int step = 0; step < 400; ++step)
        values.insert(burstValue(step));

    // Kills at different depths into the burst.
    const int killAfter[] = {1, 3, 7, 15, 30, 60, 120, 250};
    for (const int steps : killAfter) {
        SCOPED_TRACE(steps);
        QProcess child;
        startChild(child, "KillMidBurst.TheFilesAreAlwaysWholeAndTheNextStartClearsTheTemporaries", "forever");
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray said;
        const QByteArray mark = "step " + QByteArray::number(steps) + "\n";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                said += child.readAllStandardOutput();
                return said.contains(mark) || child.state() == QProcess::NotRunning;
            },
            60000));
        ASSERT_EQ(child.state(), QProcess::Running) << said.toStdString() << child.readAllStandardError().toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        const QByteArray settingsBytes = readAll(LatPaths::settingsFile());
        if (!settingsBytes.isEmpty() || QFileInfo::exists(LatPaths::settingsFile())) {
            const auto saved = LatSettings::decode(settingsBytes);
            ASSERT_TRUE(saved.has_value()) << settingsBytes.toStdString();
            EXPECT_TRUE(values.contains(saved->swipeSensitivity));
            LatSettings expected;
            expected.swipeSensitivity = saved->swipeSensitivity;
            EXPECT_EQ(*saved, expected);
        }
        // The start-up write is queued like the burst's: absent (a kill before it landed) or
        // whole.
        const QByteArray config = readAll(LatPaths::engineConfigFile());
        EXPECT_TRUE((config.isEmpty() && !QFileInfo::exists(LatPaths::engineConfigFile()))
                    || renderings.contains(config)
                    || config == LatConfigGenerator::toml(LatSettings(), LatConfigWriter::inputs(false)).toUtf8());
    }

    // Whatever the kills left, made old, goes at the next start; a fresh one would stay.
    for (const QString& name : temporaries()) {
        const QString path = LatPaths::appSupportDir() + "/" + name;
        struct timeval times[2];
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= 120;
        times[1] = times[0];
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    }
    const QString planted = LatPaths::appSupportDir() + "/.engine.toml.planted.tmp";
    {
        QFile file(planted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[opt");
    }
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    ASSERT_EQ(::utimes(QFile::encodeName(planted).constData(), times), 0);

    LatAppProcess app;
    ASSERT_TRUE(app.started);
    EXPECT_TRUE(QTest::qWaitFor([] { return temporaries().isEmpty(); }, 20000))
        << temporaries().join(' ').toStdString();
}

// The engine follows every value the user settles on: after each burst the running stand-in
// has loaded the last value, with no flush from anyone.
TEST(EngineFollowsBursts, TheEngineLoadsTheValueEachBurstEndsOn)
{
    LatTestEnv::isolateHome();
    ScopedEnv journal({{"LAT_ENGINE_TEST_JOURNAL", journalPath()}});
    LatPaths::ensureDirs();
    LatFirstLaunch::run();
    LatConfigWriter::shared().startObserving();
    EngineController& engine = EngineController::shared();
    engine.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.isRunning(); }, 15000));

    const QString log = LatPaths::logsDir() + "/engine.log";
    auto lastLoad = [&] {
        const QList<QByteArray> lines = readAll(log).split('\n');
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            const qsizetype at = it->indexOf("configuration: ");
            if (at >= 0)
                return it->mid(at);
        }
        return QByteArray();
    };
    LatSettingsStore& store = LatSettingsStore::shared();
    for (const int settled : {3, 7, 5, 9, 2}) {
        SCOPED_TRACE(settled);
        for (int i = 0; i < 30; ++i)
            store.update([i](LatSettings& s) { s.virtualWorkspaceCount = 2 + (i * 5) % 8; });
        store.update([settled](LatSettings& s) { s.virtualWorkspaceCount = settled; });
        const QByteArray expected = "configuration: " + QByteArray::number(settled) + " workspace(s)";
        EXPECT_TRUE(QTest::qWaitFor([&] { return lastLoad() == expected; }, 20000)) << lastLoad().toStdString();
    }
    engine.stopForTermination();
    EXPECT_TRUE(QTest::qWaitFor(noEngineLeft, 8000)) << "an engine process outlived its test";
}
