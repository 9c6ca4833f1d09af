#include "Core/App/LatPaths.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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
