// `cmake --install` of this build into a prefix of the test's own: the app with its engine
// beside it, a desktop entry the desktop's validator accepts, the icon; the installed app runs
// and starts the engine installed beside it; and scripts/install.sh, which picks the prefix by
// who installs and strips the programs.
#include "Core/App/LatOnboarding.h"
#include "Platform/linux/LatDesktopEntry.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Runs a program to its end; its status and what it said.
std::pair<int, QString> run(const QString& program, const QStringList& args, const QStringList& env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : env)
        e.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("did not end")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

} // namespace

TEST(Install, TheAppItsEngineADesktopEntryAndTheIconLandUnderThePrefix)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (cmake.isEmpty() || validator.isEmpty())
        GTEST_SKIP() << "cmake or desktop-file-validate (desktop-file-utils) is not installed";
    const QString build = QDir::cleanPath(QStringLiteral(LAT_TEST_BIN_DIR "/.."));

    struct Case
    {
        QString prefix;  // below the test's home
        QString destdir; // below the test's home; empty for none
        QString exec;    // what the entry's Exec says, the home as %1
    };
    const Case cases[] = {
        {"/usr", {}, "%1/usr/bin/lattimo"},
        // A prefix with a space: the entry quotes the path.
        {"/my apps", {}, "\"%1/my apps/bin/lattimo\""},
        // Staged for a package: the files go below DESTDIR, the entry names the prefix alone.
        {"/opt/lattimo", "/stage", "/opt/lattimo/bin/lattimo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " " + c.destdir.toStdString());
        const QString home = LatTestEnv::isolateHome();
        const bool staged = !c.destdir.isEmpty();
        const QString prefix = staged ? c.prefix : home + c.prefix;
        const QString root = staged ? home + c.destdir + c.prefix : prefix;
        QStringList env;
        if (staged)
            env << "DESTDIR=" + home + c.destdir;
        const auto [status, said] = run(cmake, {"--install", build, "--prefix", prefix}, env);
        ASSERT_EQ(status, 0) << said.toStdString();

        // The program, its engine and its module side by side; the command a link to it.
        const QString appDir = root + "/lib/lattimo";
        for (const char* name : {"lattimo", "lat-engine"})
            EXPECT_TRUE(QFileInfo(appDir + "/" + name).isExecutable()) << name;
        EXPECT_TRUE(QFileInfo::exists(appDir + "/liblattimo-network.so"));
        const QFileInfo command(root + "/bin/lattimo");
        EXPECT_TRUE(command.isSymLink());
        EXPECT_EQ(command.canonicalFilePath(), QFileInfo(appDir + "/lattimo").canonicalFilePath());

        const QString entryPath = root + "/share/applications/lattimo.desktop";
        const auto [valid, complaints] = run(validator, {entryPath});
        EXPECT_EQ(valid, 0) << complaints.toStdString();
        EXPECT_TRUE(complaints.trimmed().isEmpty()) << complaints.toStdString();
        const auto entry = LatDesktopEntry::read(entryPath, 64 * 1024);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->string(QStringLiteral("Exec")), staged ? c.exec : c.exec.arg(home));
        EXPECT_EQ(entry->string(QStringLiteral("Icon")), "lattimo");

        const QString icon = root + "/share/icons/hicolor/scalable/apps/lattimo.svg";
        EXPECT_TRUE(QSvgRenderer(icon).isValid()) << icon.toStdString();
    }
}

TEST(Install, TheInstalledAppStartsTheEngineInstalledBesideIt)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        GTEST_SKIP() << "cmake is not installed";
    const QString home = LatTestEnv::isolateHome();
    const QString prefix = home + "/prefix";
    const auto [status, said] = run(cmake, {"--install", QDir::cleanPath(LAT_TEST_BIN_DIR "/.."), "--prefix", prefix});
    ASSERT_EQ(status, 0) << said.toStdString();

    LatOnboarding::setCompleted(true);
    LatAppProcess app({}, prefix + "/bin/lattimo");
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !LatEngineTest::invocations({"launch"}).isEmpty() || app.process.state() != QProcess::Running; },
        30000))
        << app.stderrText().toStdString();
    const auto launches = LatEngineTest::invocations({"launch"});
    ASSERT_FALSE(launches.isEmpty()) << app.stderrText().toStdString();
    // The engine that runs is the installed one.
    const QFileInfo engine(QStringLiteral("/proc/%1/exe").arg(launches.first().pid));
    EXPECT_EQ(engine.symLinkTarget(), QFileInfo(prefix + "/lib/lattimo/lat-engine").canonicalFilePath());
}

// The script chooses the prefix when installing, by who installs (the build's configured prefix
// is whoever configured it), and installs the programs without their debugging information
// (about 80 MB with it). DESTDIR keeps every case inside the test's home, for root too.
TEST(Install, TheScriptChoosesThePrefixByWhoInstallsAndStripsThePrograms)
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("cmake")).isEmpty())
        GTEST_SKIP() << "cmake or readelf (binutils) is not installed";
    const QString script = QDir::cleanPath(QStringLiteral(LAT_TEST_SOURCE_DIR "/../scripts/install.sh"));
    const QString build = QDir::cleanPath(QStringLiteral(LAT_TEST_BIN_DIR "/.."));

    struct Case
    {
        QStringList args;
        QString prefix; // the home as %1
    };
    const Case cases[] = {
        {{}, ::geteuid() == 0 ? "/usr/local" : "%1/.local"},
        {{"--prefix", "%1/elsewhere"}, "%1/elsewhere"},
    };
    for (const Case& c : cases) {
        const QString home = LatTestEnv::isolateHome();
        SCOPED_TRACE(c.args.join(' ').arg(home).toStdString());
        QStringList args = {"--build", build};
        for (const QString& arg : c.args)
            args << arg.arg(home);
        const auto [status, said] = run(script, args, {"DESTDIR=" + home + "/stage"});
        ASSERT_EQ(status, 0) << said.toStdString();

        const QString appDir = home + "/stage" + c.prefix.arg(home) + "/lib/lattimo";
        for (const char* name : {"lattimo", "lat-engine", "liblattimo-network.so"}) {
            const QString path = appDir + "/" + name;
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString() << "\n" << said.toStdString();
            const auto [read, sections] = run(readelf, {"--section-headers", "--wide", path});
            EXPECT_EQ(read, 0) << sections.toStdString();
            EXPECT_FALSE(sections.contains(".debug_")) << name << " keeps its debugging information";
            EXPECT_FALSE(sections.contains(".symtab")) << name << " keeps its symbol table";
        }
    }
}
