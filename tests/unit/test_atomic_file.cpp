#include "Base/LatAtomicFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettings.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A disk with only `bytes` left for this process: the kernel cuts every write at the limit
// (a short write, then EFBIG), as a full disk does with ENOSPC.
class DiskLimit
{
public:
    explicit DiskLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
}

// A folder whose file system takes the bytes but can't bring them to the disk: a USB stick
// pulled out, a full thin pool or an NFS quota shows only when the writer asks for the flush.
// While one lives, fsync and fdatasync of a file in its folder fail with its error; every
// other call goes to the kernel as it would. The two functions below stand in for the C
// library's in this test program (the writer is linked in statically), so the writer runs
// unchanged.
class FailingSync
{
public:
    FailingSync(const QString& folder, int error)
    {
        std::lock_guard lock(mutex());
        state() = {QFile::encodeName(folder).toStdString() + '/', error, 0};
    }
    ~FailingSync()
    {
        std::lock_guard lock(mutex());
        state() = {};
    }
    // How many flushes were refused.
    static int refused()
    {
        std::lock_guard lock(mutex());
        return state().refused;
    }

    static int sync(int fd, long call)
    {
        char link[64];
        char name[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, name, sizeof name - 1);
        {
            std::lock_guard lock(mutex());
            State& s = state();
            if (s.error != 0 && length > 0 && std::string(name, size_t(length)).starts_with(s.folder)) {
                ++s.refused;
                errno = s.error;
                return -1;
            }
        }
        return int(::syscall(call, fd));
    }

private:
    struct State
    {
        std::string folder;
        int error = 0;
        int refused = 0;
    };
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static State& state()
    {
        static State s;
        return s;
    }
};

} // namespace

extern "C" int fsync(int fd) { return FailingSync::sync(fd, SYS_fsync); }
extern "C" int fdatasync(int fd) { return FailingSync::sync(fd, SYS_fdatasync); }

TEST(LatAtomicFile, AFullDiskLeavesTheOldFileWhole)
{
    const QString folder = LatTestEnv::isolateHome();
    const QString path = folder + "/target.txt";
    put(path, "the good contents");
    const QByteArray large(64 * 1024, 'x');
    QString error;
    {
        DiskLimit limit(4096);
        EXPECT_FALSE(LatAtomicFile::write(path, large, {}, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), "the good contents");
    EXPECT_EQ(leftovers(folder), QStringList());

    EXPECT_TRUE(LatAtomicFile::write(path, large));
    EXPECT_EQ(readAll(path), large);
    EXPECT_EQ(leftovers(folder), QStringList());
}

TEST(LatAtomicFile, SettingsAndConfigurationSurviveAFullDisk)
{
    LatTestEnv::isolateHome();
    LatSettings rich;
    for (int i = 0; i < 60; ++i)
        rich.appRules.append(AppRule(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App %1").arg(i),
                                     RuleAction::width(0.5)));
    rich.save();
    ASSERT_TRUE(LatConfigWriter::shared().write(rich));
    const QByteArray settings = readAll(LatPaths::settingsFile());
    const QByteArray config = readAll(LatPaths::engineConfigFile());
    ASSERT_GT(settings.size(), 4096);
    ASSERT_GT(config.size(), 4096);

    LatSettings changed = rich;
    changed.appRules.append(AppRule("com.example.new", "New", RuleAction::float_()));
    {
        DiskLimit limit(4096);
        changed.save();
        EXPECT_FALSE(LatConfigWriter::shared().write(changed));
    }
    EXPECT_EQ(readAll(LatPaths::settingsFile()), settings);
    EXPECT_EQ(readAll(LatPaths::engineConfigFile()), config);
    EXPECT_EQ(LatSettings::load(), rich);
}

TEST(LatAtomicFile, PermissionsAndLinks)
{
    const QString folder = LatTestEnv::isolateHome();
    const QString path = folder + "/kept.txt";
    put(path, "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(LatAtomicFile::write(path, "new"));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    LatAtomicFile::Options priv;
    priv.permissions = 0600;
    ASSERT_TRUE(LatAtomicFile::write(folder + "/private.txt", "secret", priv));
    ASSERT_EQ(::stat(QFile::encodeName(folder + "/private.txt").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // Follow: a linked dotfile is updated where it lives, the link stays.
    const QString real = folder + "/dotfiles-settings.json";
    put(real, "before");
    ASSERT_TRUE(QFile::link(real, folder + "/linked.json"));
    ASSERT_TRUE(LatAtomicFile::write(folder + "/linked.json", "after"));
    EXPECT_TRUE(QFileInfo(folder + "/linked.json").isSymLink());
    EXPECT_EQ(readAll(real), "after");

    // Replace: a planted link is itself replaced; the file it points at is untouched.
    const QString victim = folder + "/victim.txt";
    put(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, folder + "/planted.txt"));
    LatAtomicFile::Options replace;
    replace.links = LatAtomicFile::Links::Replace;
    ASSERT_TRUE(LatAtomicFile::write(folder + "/planted.txt", "copy", replace));
    EXPECT_FALSE(QFileInfo(folder + "/planted.txt").isSymLink());
    EXPECT_EQ(readAll(folder + "/planted.txt"), "copy");
    EXPECT_EQ(readAll(victim), "precious");

    // A folder that doesn't exist or a folder in the way: false, nothing written.
    EXPECT_FALSE(LatAtomicFile::write(folder + "/missing/file.txt", "x"));
    QDir().mkpath(folder + "/adir");
    EXPECT_FALSE(LatAtomicFile::write(folder + "/adir", "x"));
    EXPECT_TRUE(QFileInfo(folder + "/adir").isDir());
    EXPECT_EQ(leftovers(folder), QStringList());
}

// Only creating: whatever is at the name already stays as it was.
TEST(LatAtomicFile, KeepExistingOnlyCreates)
{
    const QString folder = LatTestEnv::isolateHome();
    put(folder + "/existing.toml", "# mine\n");
    QDir().mkpath(folder + "/adir");
    ASSERT_TRUE(QFile::link(folder + "/existing.toml", folder + "/link.toml"));
    ASSERT_TRUE(QFile::link(folder + "/target.toml", folder + "/dangling.toml"));

    struct Case
    {
        const char* name;
        bool written;
        QString readBack; // the file the bytes end up in, and what it then holds
        QByteArray expected;
    };
    const Case cases[] = {
        {"new.toml", true, "new.toml", ""},
        {"existing.toml", false, "existing.toml", "# mine\n"},
        {"link.toml", false, "existing.toml", "# mine\n"},
        // A dangling link makes the file it names, as an editor would.
        {"dangling.toml", true, "target.toml", ""},
    };
    LatAtomicFile::Options keep;
    keep.keepExisting = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(LatAtomicFile::write(folder + "/" + c.name, {}, keep, &error), c.written) << error.toStdString();
        EXPECT_TRUE(QFileInfo(folder + "/" + c.readBack).isFile());
        EXPECT_EQ(readAll(folder + "/" + c.readBack), c.expected);
        if (!c.written) {
            EXPECT_TRUE(error.contains("exists")) << error.toStdString();
        }
    }
    EXPECT_FALSE(LatAtomicFile::write(folder + "/adir", "x", keep));
    EXPECT_TRUE(QFileInfo(folder + "/adir").isDir());
    EXPECT_EQ(leftovers(folder), QStringList());
}

// The bytes may all be written and still never reach the disk: a failed flush is a failed
// write like any other. The old file stays whole, nothing is left at a new name, no
// temporary stays behind, and the reason says so.
TEST(LatAtomicFile, AFlushThatFailsFailsTheWrite)
{
    const QString folder = LatTestEnv::isolateHome();
    struct Case
    {
        const char* what;
        const char* name;
        QByteArray before; // empty: nothing at the name
        bool keepExisting;
        int error;
    };
    const Case cases[] = {
        {"replacing a file, the device gone", "existing.txt", "the good contents", false, EIO},
        {"replacing a file, the disk full", "full.txt", "the good contents", false, ENOSPC},
        {"a new file, over quota", "new.txt", {}, false, EDQUOT},
        {"only creating", "created.txt", {}, true, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + "/" + c.name;
        if (!c.before.isEmpty())
            put(path, c.before);
        LatAtomicFile::Options options;
        options.keepExisting = c.keepExisting;
        QString error;
        {
            FailingSync failing(folder, c.error);
            EXPECT_FALSE(LatAtomicFile::write(path, QByteArray(8192, 'n'), options, &error));
            EXPECT_EQ(FailingSync::refused(), 1);
        }
        EXPECT_TRUE(error.contains("sync")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << error.toStdString();
        if (c.before.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            EXPECT_EQ(readAll(path), c.before);
        }
        EXPECT_EQ(leftovers(folder), QStringList());

        // The same write where the flush works lands.
        EXPECT_TRUE(LatAtomicFile::write(path, "after", options));
        EXPECT_EQ(readAll(path), "after");
    }
}
