// The real lattimo with a support folder it can't write: it starts on what it can read, writes
// nothing there, says why once, and ends as usual.
#include "Base/LatFileWriter.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatPaths.h"
#include "support/LatEngineTestSupport.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
const QString kSaysWhy = QStringLiteral("can't be written");

// Every name below `dir` with a digest of its bytes: what a run may not change.
QStringList snapshot(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest;
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries << path + ' ' + QString::fromLatin1(digest);
    }
    entries.sort();
    return entries;
}

void chownTree(const QString& dir, uid_t uid)
{
    ASSERT_EQ(::lchown(QFile::encodeName(dir).constData(), uid, uid), 0);
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), uid, uid), 0);
}

// Runs the app in the current home (as `nobody` through setpriv when `asNobody`) until the
// engine it starts is up, then ends it; returns what it said.
QString runUntilTheEngineIsUp(bool asNobody)
{
    // The app reads the user defaults this process set, written in the background.
    LatFileWriter::shared().flush();
    QProcess app;
    QProcessEnvironment env = LatTestEnv::processEnvironment();
    env.insert(QStringLiteral("LAT_ENGINE_TEST_JOURNAL"), LatEngineTest::journalPath());
    app.setProcessEnvironment(env);
    if (asNobody)
        app.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                   QStringLiteral("--clear-groups"), LatTestEnv::appPath()});
    else
        app.start(LatTestEnv::appPath(), {});
    EXPECT_TRUE(app.waitForStarted(10000));
    QString said;
    // The engine is started once the app has built itself: the start went through.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            said += QString::fromUtf8(app.readAllStandardError());
            return !LatEngineTest::invocations({"launch"}).isEmpty() || app.state() != QProcess::Running;
        },
        30000))
        << said.toStdString();
    EXPECT_EQ(app.state(), QProcess::Running) << said.toStdString();
    LatProcess::sendSignal(app, SIGTERM);
    EXPECT_TRUE(app.waitForFinished(15000));
    said += QString::fromUtf8(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << said.toStdString();
    return said;
}

} // namespace

TEST(AppSupportFolder, AFileInThePlaceOfTheFolderDoesntStopTheStart)
{
    // Stops root too, so it runs as whoever runs the tests.
    const QString home = LatTestEnv::isolateHome();
    LatOnboarding::setCompleted(true);
    QFile blocker(home + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));

    const QString said = runUntilTheEngineIsUp(false);
    EXPECT_EQ(said.count(kSaysWhy), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(LatPaths::appSupportDir())) << said.toStdString();
}

TEST(AppSupportFolder, AReadOnlyFolderIsReadAndLeftAsItWas)
{
    const bool asNobody = ::geteuid() == 0;
    if (asNobody && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "running as root, which writes into a read-only folder, and setpriv isn't there to run "
                        "the app as an unprivileged user";
    const QString home = LatTestEnv::isolateHome();
    // The unprivileged user must reach the built programs (a build below /root can't be) and the
    // home (not below a private temporary folder).
    if (asNobody
        && QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                              QStringLiteral("--clear-groups"), QStringLiteral("test"), QStringLiteral("-x"),
                              LatTestEnv::enginePath(), QStringLiteral("-a"), QStringLiteral("-x"),
                              QFileInfo(home).path()})
               != 0)
        GTEST_SKIP() << "running as root, which writes into a read-only folder, and an unprivileged user can't "
                        "reach the built programs in "
                     << LAT_TEST_BIN_DIR << " or the folder " << QFileInfo(home).path().toStdString();
    LatOnboarding::setCompleted(true);
    // What a previous session left: the settings and the engine's configuration.
    LatPaths::ensureDirs();
    QFile settings(LatPaths::settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(R"({"dimInactiveWindows": true, "animationSpeed": 0.5})");
    settings.close();
    QFile config(LatPaths::engineConfigFile());
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("# by hand\n");
    config.close();
    if (asNobody)
        chownTree(home, kNobody);
    ASSERT_TRUE(QFile::setPermissions(LatPaths::appSupportDir(), QFile::ReadOwner | QFile::ExeOwner));
    const QStringList before = snapshot(LatPaths::appSupportDir());

    const QString said = runUntilTheEngineIsUp(asNobody);
    EXPECT_EQ(said.count(kSaysWhy), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(LatPaths::appSupportDir())) << said.toStdString();
    EXPECT_EQ(snapshot(LatPaths::appSupportDir()), before);

    QFile::setPermissions(LatPaths::appSupportDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
