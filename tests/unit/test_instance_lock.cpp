// One Lattimo per user: the lock in the support folder.
#include "Core/App/LatInstanceLock.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(LatInstanceLock, HeldUntilItsOwnerGoesAndNeverStaleByItsFile)
{
    LatTestEnv::isolateHome();
    {
        // A file left behind by a process that is gone (its id reused or not) holds nothing.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(LatInstanceLock::lockFilePath()).path()));
        QFile left(LatInstanceLock::lockFilePath());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(qint64(::getpid())) + "\nlattimo\nanother-host\n");
    }
    auto first = std::make_unique<LatInstanceLock>();
    ASSERT_EQ(first->acquire(), LatInstanceLock::Result::acquired);

    // A second start (a lock of its own, as another process would take) finds it held and
    // learns by whom.
    LatInstanceLock second;
    EXPECT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
    EXPECT_EQ(second.otherPid(), qint64(::getpid()));

    // Gone with its owner, file and all; the next start takes it.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(LatInstanceLock::lockFilePath()));
    LatInstanceLock third;
    EXPECT_EQ(third.acquire(), LatInstanceLock::Result::acquired);
}

TEST(LatInstanceLock, AFolderThatCantHoldTheLockIsAFailureWithAReason)
{
    const QString home = LatTestEnv::isolateHome();
    // The lock's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(LatInstanceLock::lockFilePath()));
    LatInstanceLock lock;
    EXPECT_EQ(lock.acquire(), LatInstanceLock::Result::failed);
    EXPECT_FALSE(lock.errorText().isEmpty());
}
