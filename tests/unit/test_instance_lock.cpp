// One Lattimo per user: the locks in the support and runtime folders, what they trust, and the
// hand-over of a second start.
#include "Core/App/LatInstanceLock.h"
#include "Core/App/LatPaths.h"
#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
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

constexpr uid_t kNobody = 65534;

sockaddr_un addressOf(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, bytes.constData(), sizeof address.sun_path - 1);
    return address;
}

// A second start's hand-over, which blocks while it waits for the word; the holder answers
// from this thread's event loop, as the app's does.
bool handOverFromAnotherThread(LatInstanceLock& second)
{
    auto handed = std::async(std::launch::async, [&] { return second.handOver(20000); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 25000));
    return handed.get();
}

// What another user could have left in a folder that stood open to them: a lock file held by a
// process of theirs (here, an open file of this test's), naming a process, and a socket that
// takes connections.
class Planted
{
public:
    explicit Planted(const QString& dir)
    {
        EXPECT_TRUE(QDir().mkpath(dir));
        const QByteArray lock = QFile::encodeName(dir + "/lattimo.lock");
        const QByteArray socket = QFile::encodeName(dir + "/lattimo.socket");
        m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE(m_lock, 0) << std::strerror(errno);
        EXPECT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
        const QByteArray record = "4242\n" + socket + "\n";
        EXPECT_EQ(::write(m_lock, record.constData(), size_t(record.size())), record.size());
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(dir + "/lattimo.socket");
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_socket, 4), 0);
    }
    ~Planted()
    {
        ::close(m_lock);
        ::close(m_socket);
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;

private:
    int m_lock = -1;
    int m_socket = -1;
};

// Runs `body` in a child process that is another user (nobody) by its effective uid, which is
// what the kernel tells a socket's peer, while its file-system uid stays root's, so it still
// reaches this test's folders. Root only. Returns the child's pid.
pid_t asAnotherUser(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Whatever it waits for, it doesn't outlive a failed test for long.
    ::alarm(60);
    if (::setresgid(kNobody, kNobody, 0) != 0 || ::setresuid(kNobody, kNobody, 0) != 0)
        ::_exit(90);
    ::setfsuid(0);
    if (::setfsuid(0) != 0 || ::geteuid() != kNobody)
        ::_exit(91);
    ::_exit(body());
}

// The child's exit status once it has ended (-1 when it didn't within the wait); this
// thread's event loop runs meanwhile.
int waitForChild(pid_t child)
{
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// Two starts for the same settings find each other whatever else their environments say: the
// desktop session's, with XDG_RUNTIME_DIR, and an ssh session's without one, or two shells with
// runtime or cache folders of their own. The later one hands over to the first.
TEST(LatInstanceLock, StartsForTheSameSettingsFindEachOtherWhateverTheirEnvironments)
{
    struct Surroundings
    {
        const char* runtime; // below the home; nullptr: XDG_RUNTIME_DIR unset
        const char* cache;   // below the home
    };
    struct Case
    {
        const char* what;
        Surroundings first, second;
    };
    const Case cases[] = {
        {"a desktop session, then an ssh session", {"runtime", ".cache"}, {nullptr, ".cache"}},
        {"an ssh session, then a desktop session", {nullptr, ".cache"}, {"runtime", ".cache"}},
        {"two sessions with runtime folders of their own", {"runtime", ".cache"}, {"runtime-2", ".cache"}},
        {"two shells without a runtime folder, with caches of their own", {nullptr, ".cache"}, {nullptr, "cache-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = LatTestEnv::isolateHome();
        const auto enter = [&](const Surroundings& surroundings) {
            if (surroundings.runtime) {
                QDir(home).mkdir(surroundings.runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + '/' + surroundings.runtime));
            } else {
                qunsetenv("XDG_RUNTIME_DIR");
            }
            qputenv("XDG_CACHE_HOME", QFile::encodeName(home + '/' + surroundings.cache));
        };

        enter(c.first);
        LatInstanceLock first;
        ASSERT_EQ(first.acquire(), LatInstanceLock::Result::acquired) << first.errorText().toStdString();
        int shown = 0;
        ASSERT_TRUE(first.listen([&] { ++shown; })) << first.errorText().toStdString();

        enter(c.second);
        LatInstanceLock second;
        ASSERT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
        EXPECT_EQ(second.otherPid(), qint64(::getpid()));
        EXPECT_TRUE(handOverFromAnotherThread(second)) << second.errorText().toStdString();
        EXPECT_EQ(shown, 1);
    }
}

// A folder that others could write may hold what they left there while it stood open: a lock
// held by a process of theirs would stop every start. It is passed over, and said; the copy that
// starts is the one later starts find. A group-writable folder is trusted only when its group is
// the user's own (the set-up where every user has a group of their own and umask 002).
TEST(LatInstanceLock, WhatIsInAFolderOthersCouldWriteIsNotTrusted)
{
    enum class Folder { runtime, support };
    struct Case
    {
        const char* what;
        Folder folder;
        QFile::Permissions others;
        bool trusted;
    };
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions group = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    const QFile::Permissions all = group | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const Case cases[] = {
        {"the runtime folder open to all", Folder::runtime, all, false},
        {"the runtime folder open to its group", Folder::runtime, group, false},
        {"the support folder open to all", Folder::support, all, false},
        {"the support folder open to the user's own group", Folder::support, group, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LatTestEnv::isolateHome();
        const QString dir = c.folder == Folder::runtime ? QFileInfo(LatInstanceLock::lockFilePath()).path()
                                                        : LatPaths::appSupportDir();
        Planted planted(dir);
        ASSERT_TRUE(QFile::setPermissions(dir, own | c.others));

        LatInstanceLock lock;
        const LatInstanceLock::Result result = lock.acquire();
        const std::string said = lock.untrusted().join('\n').toStdString();
        if (c.trusted) {
            EXPECT_EQ(result, LatInstanceLock::Result::heldByOther) << said;
            EXPECT_EQ(lock.otherPid(), 4242);
            EXPECT_TRUE(lock.untrusted().isEmpty()) << said;
            continue;
        }
        ASSERT_EQ(result, LatInstanceLock::Result::acquired) << said;
        ASSERT_EQ(lock.untrusted().size(), 1) << said;
        EXPECT_TRUE(lock.untrusted().first().contains(dir + " can be written by other users")) << said;

        LatInstanceLock later;
        EXPECT_EQ(later.acquire(), LatInstanceLock::Result::heldByOther);
        EXPECT_EQ(later.otherPid(), qint64(::getpid()));
    }
}

// A lock file of another user's may be held by any process of theirs; it is passed over, and
// said, in a folder that is the user's own too.
TEST(LatInstanceLock, ALockFileOfAnotherUserIsNotTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a file of another user's in this user's folders";
    for (const bool inSupportFolder : {false, true}) {
        SCOPED_TRACE(inSupportFolder ? "in the support folder" : "in the runtime folder");
        LatTestEnv::isolateHome();
        const QString dir
            = inSupportFolder ? LatPaths::appSupportDir() : QFileInfo(LatInstanceLock::lockFilePath()).path();
        Planted planted(dir);
        ASSERT_EQ(::chown(QFile::encodeName(dir + "/lattimo.lock").constData(), kNobody, kNobody), 0);

        LatInstanceLock lock;
        const LatInstanceLock::Result result = lock.acquire();
        const std::string said = lock.untrusted().join('\n').toStdString();
        ASSERT_EQ(result, LatInstanceLock::Result::acquired) << said;
        ASSERT_EQ(lock.untrusted().size(), 1) << said;
        EXPECT_TRUE(lock.untrusted().first().contains("belongs to another user (uid 65534)")) << said;
        EXPECT_TRUE(lock.untrusted().first().contains(dir)) << said;
    }
}

// A second start asks only a socket of this user's, answered by a process of this user's:
// another user's in its place could say it has shown itself and so make every start end.
TEST(LatInstanceLock, ASecondStartAsksNoSocketOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can stand in for another user's socket";
    enum class Stranger { socketFile, listener };
    for (const Stranger stranger : {Stranger::socketFile, Stranger::listener}) {
        SCOPED_TRACE(stranger == Stranger::socketFile ? "another user's socket file" : "another user's listener");
        LatTestEnv::isolateHome();
        LatInstanceLock holder;
        ASSERT_EQ(holder.acquire(), LatInstanceLock::Result::acquired);
        int shown = 0;
        ASSERT_TRUE(holder.listen([&] { ++shown; })) << holder.errorText().toStdString();
        const QByteArray path = QFile::encodeName(LatInstanceLock::socketPath());

        pid_t child = -1;
        if (stranger == Stranger::socketFile) {
            ASSERT_EQ(::lchown(path.constData(), kNobody, kNobody), 0);
        } else {
            // Bound here, as root, so the file is root's; the listener is another user: the
            // kernel takes a listener's credentials when it starts listening. It answers every
            // caller that it has shown itself.
            ASSERT_EQ(::unlink(path.constData()), 0);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = addressOf(LatInstanceLock::socketPath());
            ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            int ready[2];
            ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
            child = asAnotherUser([&] {
                if (::listen(fd, 4) != 0 || ::write(ready[1], "!", 1) != 1)
                    return 1;
                const int caller = ::accept(fd, nullptr, nullptr);
                char asked[16];
                if (caller < 0 || ::read(caller, asked, sizeof asked) <= 0)
                    return 0;
                return ::write(caller, LatInstanceLock::shownReply, sizeof LatInstanceLock::shownReply - 1) > 0 ? 2 : 1;
            });
            ::close(fd);
            ::close(ready[1]);
            pollfd listening = {ready[0], POLLIN, 0};
            ASSERT_TRUE(QTest::qWaitFor([&] { return ::poll(&listening, 1, 0) == 1; }, 20000));
            ::close(ready[0]);
        }

        LatInstanceLock second;
        ASSERT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
        EXPECT_FALSE(handOverFromAnotherThread(second));
        const std::string why = second.errorText().toStdString();
        EXPECT_NE(why.find("another user (uid 65534)"), std::string::npos) << why;
        EXPECT_EQ(shown, 0);
        if (child > 0) {
            EXPECT_EQ(waitForChild(child), 0) << "the stranger was asked";
        }
    }
}

// The holder answers no caller of another user. Everywhere, this process stands for one while
// the holder takes another uid for its user's; as root, a process of another user calls too.
TEST(LatInstanceLock, TheHolderAnswersNoCallerOfAnotherUser)
{
    enum class Caller { standIn, anotherUser };
    for (const Caller caller : {Caller::standIn, Caller::anotherUser}) {
        // Only root can be another user; the stand-in checks the same everywhere.
        if (caller == Caller::anotherUser && ::geteuid() != 0)
            continue;
        SCOPED_TRACE(caller == Caller::standIn ? "a stand-in" : "another user");
        LatTestEnv::isolateHome();
        LatInstanceLock holder;
        ASSERT_EQ(holder.acquire(), LatInstanceLock::Result::acquired);
        if (caller == Caller::standIn)
            holder.setCallerUidForTests(::geteuid() + 1);
        int shown = 0;
        ASSERT_TRUE(holder.listen([&] { ++shown; })) << holder.errorText().toStdString();

        if (caller == Caller::standIn) {
            LatInstanceLock second;
            ASSERT_EQ(second.acquire(), LatInstanceLock::Result::heldByOther);
            EXPECT_FALSE(handOverFromAnotherThread(second));
        } else {
            const sockaddr_un address = addressOf(LatInstanceLock::socketPath());
            const pid_t child = asAnotherUser([&] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
                    || ::write(fd, LatInstanceLock::showRequest, sizeof LatInstanceLock::showRequest - 1) <= 0)
                    return 1;
                // Refused, the connection ends (reset, when the request is left unread).
                char reply[16];
                return ::read(fd, reply, sizeof reply) > 0 ? 2 : 0;
            });
            EXPECT_EQ(waitForChild(child), 0) << "1: couldn't ask; 2: was answered";
        }
        EXPECT_EQ(shown, 0);
    }
}
