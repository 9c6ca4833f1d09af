#include "Core/App/LatPaths.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(LatPaths, FollowsHomeAndDataHomeAtEveryRead)
{
    const QString home = LatTestEnv::isolateHome();
    EXPECT_EQ(LatPaths::appSupportDir(), home + "/.local/share/Lattimo");
    EXPECT_EQ(LatPaths::settingsFile(), home + "/.local/share/Lattimo/settings.json");
    EXPECT_EQ(LatPaths::engineConfigFile(), home + "/.local/share/Lattimo/engine.toml");
    EXPECT_EQ(LatPaths::engineStateDir(), home + "/.local/share/Lattimo/state");
    EXPECT_EQ(LatPaths::logsDir(), home + "/.local/state/Lattimo");

    // The logs folder is fixed below HOME, whatever XDG_STATE_HOME says.
    qputenv("XDG_STATE_HOME", "/elsewhere");
    EXPECT_EQ(LatPaths::logsDir(), home + "/.local/state/Lattimo");

    const QString other = LatTestEnv::isolateHome();
    EXPECT_EQ(LatPaths::appSupportDir(), other + "/.local/share/Lattimo");
}

TEST(LatPaths, EnsureDirsCreatesAllThreeAndIsRepeatable)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    for (const QString& dir : {LatPaths::appSupportDir(), LatPaths::engineStateDir(), LatPaths::logsDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();

    QFile marker(LatPaths::engineStateDir() + "/engine-owned");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    LatPaths::ensureDirs();
    EXPECT_TRUE(QFileInfo::exists(marker.fileName()));
}

TEST(LatPaths, AFolderThatCannotBeMadeDoesNotStopTheOthers)
{
    const QString home = LatTestEnv::isolateHome();
    // A plain file where the data folder should be: the support and state folders fail
    // (even for root), the logs folder is still made.
    QFile blocker(home + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", (home + "/blocked").toUtf8());

    LatPaths::ensureDirs();
    EXPECT_FALSE(QFileInfo(LatPaths::appSupportDir()).isDir());
    EXPECT_FALSE(QFileInfo(LatPaths::engineStateDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::logsDir()).isDir());
}

TEST(LatPaths, TheRuntimeFolderIsTheUsersOwnOrTheNextThatIs)
{
    enum class Runtime { usable, unset, relative, linkInPlace, fileInPlace, looseModes };
    struct Case
    {
        Runtime runtime;
        bool cacheBlocked;
        const char* expect; // "runtime", "cache" or "tmp"
    };
    const Case cases[] = {
        {Runtime::usable, false, "runtime"},
        {Runtime::looseModes, false, "runtime"},
        {Runtime::unset, false, "cache"},
        {Runtime::relative, false, "cache"},
        // Someone else's folder behind a link, or a file in the name: not ours to use.
        {Runtime::linkInPlace, false, "cache"},
        {Runtime::fileInPlace, false, "cache"},
        {Runtime::unset, true, "tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.runtime));
        SCOPED_TRACE(c.cacheBlocked);
        const QString home = LatTestEnv::isolateHome();
        const QString runtime = home + "/runtime";
        switch (c.runtime) {
        case Runtime::usable: break;
        case Runtime::unset: qunsetenv("XDG_RUNTIME_DIR"); break;
        case Runtime::relative: qputenv("XDG_RUNTIME_DIR", "runtime"); break;
        case Runtime::linkInPlace:
            ASSERT_TRUE(QDir().mkpath(home + "/elsewhere"));
            ASSERT_TRUE(QFile::link(home + "/elsewhere", runtime + "/Lattimo"));
            break;
        case Runtime::fileInPlace: {
            QFile file(runtime + "/Lattimo");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case Runtime::looseModes:
            ASSERT_TRUE(QDir().mkpath(runtime + "/Lattimo"));
            ASSERT_TRUE(QFile::setPermissions(runtime + "/Lattimo", QFile::ReadOwner | QFile::WriteOwner
                                                                        | QFile::ExeOwner | QFile::ReadOther
                                                                        | QFile::ExeOther));
            break;
        }
        if (c.cacheBlocked) {
            QFile file(home + "/.cache");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString expected = QString(c.expect) == "runtime" ? runtime + "/Lattimo"
                                 : QString(c.expect) == "cache"
                                     ? home + "/.cache/Lattimo"
                                     : QDir::tempPath() + QString("/Lattimo-%1").arg(::geteuid());
        const QString dir = LatPaths::runtimeDir();
        EXPECT_EQ(dir, expected);
        const QFileInfo info(dir);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << "only the user may enter it";
        EXPECT_EQ(info.ownerId(), ::geteuid());
    }
}
