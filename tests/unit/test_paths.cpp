/*
 * Tests LatPaths, which works out each folder from the environment at every call: the data folders
 * below XDG_DATA_HOME, the logs folder always below HOME, and a runtime folder chosen in turn from
 * XDG_RUNTIME_DIR, ~/.cache and the temp folder, and made private to the user.
 * LatTestEnv::isolateHome gives each test or case a fresh HOME. ensureDirs is checked for repeat
 * calls and for making each folder whatever happens to the others.
 */
#include "Core/App/LatPaths.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(LatPaths, FollowsHomeAndDataHomeAtEveryRead)
{
    // All expectations are built from the returned HOME, so a path cached from an earlier read
    // would fail the second isolation at the end.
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

    // A file put inside the state folder must survive a second ensureDirs, so repeating the call
    // never clears what is already there.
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
    // The support and state folders both lie below XDG_DATA_HOME, now a plain file; the logs
    // folder doesn't, so it alone can be made.
    qputenv("XDG_DATA_HOME", (home + "/blocked").toUtf8());

    LatPaths::ensureDirs();
    EXPECT_FALSE(QFileInfo(LatPaths::appSupportDir()).isDir());
    EXPECT_FALSE(QFileInfo(LatPaths::engineStateDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::logsDir()).isDir());
}

TEST(LatPaths, TheRuntimeFolderIsTheUsersOwnOrTheNextThatIs)
{
    enum class Runtime { usable, unset, relative, linkInPlace, fileInPlace, looseModes, writableByOthers };
    struct Case
    {
        Runtime runtime;
        bool cacheBlocked;
        const char* expect;         // "runtime", "cache" or "tmp"
        const char* says = nullptr; // why the runtime folder isn't trusted, said after its path
    };
    // Fallback order: runtime/Lattimo when XDG_RUNTIME_DIR is absolute and its Lattimo entry is
    // missing or a real folder others can't write; else ~/.cache/Lattimo; else the temp folder
    // when .cache is a file.
    const Case cases[] = {
        {Runtime::usable, false, "runtime"},
        // Others may look in, but nothing of theirs can be in it: narrowed and used.
        {Runtime::looseModes, false, "runtime"},
        {Runtime::unset, false, "cache"},
        {Runtime::relative, false, "cache"},
        // Someone else's folder behind a link, or a file in the name: not ours to use.
        {Runtime::linkInPlace, false, "cache", "is a link"},
        {Runtime::fileInPlace, false, "cache"},
        {Runtime::unset, true, "tmp"},
        // What others put in it while it stood open would stay: passed over, as it is.
        {Runtime::writableByOthers, false, "cache", "can be written by other users (mode 0777)"},
    };
    for (const Case& c : cases) {
        // Both fields label a failing iteration, since every case runs under one test name.
        SCOPED_TRACE(int(c.runtime));
        SCOPED_TRACE(c.cacheBlocked);
        const QString home = LatTestEnv::isolateHome();
        // The usable case changes nothing yet expects this folder, so isolateHome points
        // XDG_RUNTIME_DIR here.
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
            // The QFile closes at the end of the block, leaving an empty regular file under the
            // folder's name.
            break;
        }
        case Runtime::looseModes:
            ASSERT_TRUE(QDir().mkpath(runtime + "/Lattimo"));
            ASSERT_TRUE(QFile::setPermissions(runtime + "/Lattimo", QFile::ReadOwner | QFile::WriteOwner
                                                                        | QFile::ExeOwner | QFile::ReadOther
                                                                        | QFile::ExeOther));
            break;
        case Runtime::writableByOthers:
            ASSERT_TRUE(QDir().mkpath(runtime + "/Lattimo"));
            ASSERT_TRUE(QFile::setPermissions(runtime + "/Lattimo",
                                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                                  | QFile::WriteOther | QFile::ExeOther));
            break;
        }
        if (c.cacheBlocked) {
            QFile file(home + "/.cache");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The temp fallback carries the effective user ID, for example /tmp/Lattimo-1000 for euid
        // 1000 with /tmp as the temp path.
        const QString expected = QString(c.expect) == "runtime" ? runtime + "/Lattimo"
                                 : QString(c.expect) == "cache"
                                     ? home + "/.cache/Lattimo"
                                     : QDir::tempPath() + QString("/Lattimo-%1").arg(::geteuid());
        QStringList untrusted;
        const QString dir = LatPaths::runtimeDir(&untrusted);
        EXPECT_EQ(dir, expected);
        // Only the link and others-writable cases explain themselves; a missing, relative or
        // file-blocked candidate is passed over silently.
        if (c.says) {
            ASSERT_EQ(untrusted.size(), 1) << untrusted.join('\n').toStdString();
            EXPECT_TRUE(untrusted.first().startsWith(runtime + "/Lattimo " + c.says))
                << untrusted.first().toStdString();
        } else {
            EXPECT_EQ(untrusted, QStringList());
        }
        const QFileInfo info(dir);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        // Masking out the user bits, which Qt reports for the current user on top of the owner
        // bits, leaves exactly owner read, write and execute: the 0755 set by looseModes must have
        // been narrowed to 0700.
        EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            << "only the user may enter it";
        EXPECT_EQ(info.ownerId(), ::geteuid());
    }
}
