#include "Base/LatAtomicFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatSettings.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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

} // namespace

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
    ASSERT_TRUE(LatConfigGenerator::write(rich));
    const QByteArray settings = readAll(LatPaths::settingsFile());
    const QByteArray config = readAll(LatPaths::engineConfigFile());
    ASSERT_GT(settings.size(), 4096);
    ASSERT_GT(config.size(), 4096);

    LatSettings changed = rich;
    changed.appRules.append(AppRule("com.example.new", "New", RuleAction::float_()));
    {
        DiskLimit limit(4096);
        changed.save();
        EXPECT_FALSE(LatConfigGenerator::write(changed));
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
