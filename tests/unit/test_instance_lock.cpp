// One Lattimo per user: the lock in the runtime folder, and the hand-over of a second start.
#include "Core/App/LatInstanceLock.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A caller of the hand-over socket, as a second start would connect; -1 when it can't.
int connectToHolder()
{
    const QByteArray path = QFile::encodeName(LatInstanceLock::socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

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

TEST(LatInstanceLock, ASecondStartHandsOverAndTheHolderShowsItselfOncePerStart)
{
    LatTestEnv::isolateHome();
    LatInstanceLock first;
    ASSERT_EQ(first.acquire(), LatInstanceLock::Result::acquired);
    int shown = 0;
    ASSERT_TRUE(first.listen([&] { ++shown; })) << first.errorText().toStdString();
    EXPECT_FALSE(first.listen([] {})) << "one listener";

    for (int start = 1; start <= 2; ++start) {
        // The second start blocks while it waits for the word; the holder answers from this
        // thread's event loop, as the app's does.
        LatInstanceLock second;
        ASSERT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
        auto handed = std::async(std::launch::async, [&] { return second.handOver(20000); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 25000));
        EXPECT_TRUE(handed.get()) << second.errorText().toStdString();
        EXPECT_EQ(shown, start);
    }
}

TEST(LatInstanceLock, WhatIsNotAShowRequestShowsNothingAndAStaleSocketIsReplaced)
{
    LatTestEnv::isolateHome();
    {
        // The socket of a copy that was killed stays behind; it answers nobody.
        LatInstanceLock killed;
        ASSERT_EQ(killed.acquire(), LatInstanceLock::Result::acquired);
        const QByteArray path = QFile::encodeName(LatInstanceLock::socketPath());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        ::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFileInfo::exists(LatInstanceLock::socketPath()));
    auto holder = std::make_unique<LatInstanceLock>();
    ASSERT_EQ(holder->acquire(), LatInstanceLock::Result::acquired);
    int shown = 0;
    ASSERT_TRUE(holder->listen([&] { ++shown; })) << holder->errorText().toStdString();

    for (const QByteArray& request : {QByteArray("open /etc/passwd\n"), QByteArray("show"), QByteArray(200, 'x')}) {
        SCOPED_TRACE(request.left(20).toStdString());
        const int fd = connectToHolder();
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
        ::shutdown(fd, SHUT_WR);
        // The holder closes the connection without a word.
        char reply[16];
        ssize_t n = -1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (n = ::recv(fd, reply, sizeof reply, MSG_DONTWAIT)) >= 0; }, 10000));
        EXPECT_EQ(n, 0);
        ::close(fd);
    }
    EXPECT_EQ(shown, 0);

    // Gone with its holder, socket and lock file.
    holder.reset();
    EXPECT_FALSE(QFileInfo::exists(LatInstanceLock::socketPath()));
    EXPECT_FALSE(QFileInfo::exists(LatInstanceLock::lockFilePath()));
}

TEST(LatInstanceLock, CallersThatNeverAskDontLockOutASecondStart)
{
    LatTestEnv::isolateHome();
    LatInstanceLock holder;
    ASSERT_EQ(holder.acquire(), LatInstanceLock::Result::acquired);
    int shown = 0;
    ASSERT_TRUE(holder.listen([&] { ++shown; }));

    // More silent connections than the holder keeps at once, all left open.
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) {
        const int fd = connectToHolder();
        ASSERT_GE(fd, 0) << std::strerror(errno);
        silent.push_back(fd);
        QCoreApplication::processEvents();
    }

    LatInstanceLock second;
    ASSERT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
    auto handed = std::async(std::launch::async, [&] { return second.handOver(20000); });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 25000));
    EXPECT_TRUE(handed.get()) << second.errorText().toStdString();
    EXPECT_EQ(shown, 1);
    for (int fd : silent)
        ::close(fd);
}

// A request that arrives in pieces (a slow or busy second start) is read whole before it is
// judged: "sh", then "ow\n" is a show request like one write of "show\n".
TEST(LatInstanceLock, ARequestInTwoPiecesIsStillAShowRequest)
{
    LatTestEnv::isolateHome();
    LatInstanceLock holder;
    ASSERT_EQ(holder.acquire(), LatInstanceLock::Result::acquired);
    int shown = 0;
    ASSERT_TRUE(holder.listen([&] { ++shown; })) << holder.errorText().toStdString();

    const int fd = connectToHolder();
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::send(fd, "sh", 2, MSG_NOSIGNAL), 2);
    // The holder has read the first piece when none of it waits in the socket any more.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int unread = -1;
            return ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0;
        },
        10000));
    ASSERT_EQ(shown, 0);
    ASSERT_EQ(::send(fd, "ow\n", 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 10000));
    char reply[16];
    ssize_t n = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (n = ::recv(fd, reply, sizeof reply, MSG_DONTWAIT)) > 0; }, 10000));
    EXPECT_EQ(QByteArray(reply, int(n)), LatInstanceLock::shownReply);
    ::close(fd);
}
