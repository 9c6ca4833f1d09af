#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Settings/LatSettings.h"
#include "Core/Settings/LatSettingsStore.h"
#include "support/LatTestEnv.h"
#include "test_config_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Each test runs in its own process, so the settings store is created afresh in each.

namespace {

void writeFile(const QString& path, const QByteArray& bytes, int mode = 0644)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString home() { return LatTestEnv::home(); }

QProcessEnvironment environmentWith(std::optional<QString> xdgConfigHome)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    if (xdgConfigHome)
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), *xdgConfigHome);
    return env;
}

} // namespace

TEST(FirstLaunch, EveryLaunchWritesTheConfigurationUnlessCustomModeHasOne)
{
    LatTestEnv::isolateHome();
    const QString config = LatPaths::engineConfigFile();

    // A fresh installation: the reference text of the defaults, full bindings, and still no
    // settings file (only the first change creates it).
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(config), readBytes(goldenPath("engine_default.toml")));
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));
    EXPECT_TRUE(QFileInfo(LatPaths::engineStateDir()).isDir());
    EXPECT_TRUE(QFileInfo(LatPaths::logsDir()).isDir());

    // Outside custom mode a hand edit is overwritten at the next launch.
    writeFile(config, "# edited\n");
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(config), readBytes(goldenPath("engine_default.toml")));

    // In custom mode an existing file is kept …
    LatSettingsStore::shared().update([](LatSettings& s) {
        s.useCustomConfigFile = true;
        s.autoCenter = true;
    });
    writeFile(config, "# mine\n");
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(config), "# mine\n");

    // … and a missing one is written from the settings.
    QFile::remove(config);
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(config),
              LatConfigGenerator::toml(LatSettingsStore::shared().settings(), LatConfigWriter::inputs(false)).toUtf8());
    EXPECT_TRUE(readBytes(config).contains("auto_center = true\n"));
}

TEST(FirstLaunch, ASettingsFileThatDoesNotDecodeKeepsTheHandWrittenConfiguration)
{
    // Custom mode with the user's own engine.toml, and then settings.json breaks: the start
    // falls back to the defaults (custom mode off) and writes the configuration.
    LatTestEnv::isolateHome();
    const QString config = LatPaths::engineConfigFile();
    const QString kept = config + QStringLiteral(".bad");
    writeFile(config, "# my own\n[options]\n", 0600);
    QByteArray broken = LatSettings().encode().value();
    broken.replace("\"useCustomConfigFile\": false", "\"useCustomConfigFile\": tru");
    writeFile(LatPaths::settingsFile(), broken);

    LatFirstLaunch::run();
    EXPECT_FALSE(LatSettingsStore::shared().settings().useCustomConfigFile);
    EXPECT_EQ(readBytes(config), readBytes(goldenPath("engine_default.toml")));
    EXPECT_EQ(readBytes(kept), "# my own\n[options]\n");
    EXPECT_EQ(modeOf(kept), 0600);
    EXPECT_EQ(readBytes(LatPaths::settingsFile() + QStringLiteral(".bad")), broken);

    // The next start, with settings.json still broken, must not put the file generated just
    // now over the kept one.
    EXPECT_EQ(LatSettings::load(), LatSettings());
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(kept), "# my own\n[options]\n");

    // Settings that decode, and a missing or empty file, keep nothing.
    QFile::remove(kept);
    for (const QByteArray& settings : {LatSettings().encode().value(), QByteArray()}) {
        writeFile(LatPaths::settingsFile(), settings);
        LatSettings::load();
    }
    QFile::remove(LatPaths::settingsFile());
    LatSettings::load();
    EXPECT_FALSE(QFileInfo::exists(kept));
}

TEST(FirstLaunch, CandidatesInTheirOrder)
{
    const QString h = QStringLiteral("/home/someone");
    const struct
    {
        std::optional<QString> xdgConfigHome;
        const char* third;
    } cases[] = {
        {std::nullopt, "/home/someone/.config/paneru/paneru.toml"},
        {QString(), "/home/someone/.config/paneru/paneru.toml"}, // empty is unset
        {QStringLiteral("/elsewhere/cfg"), "/elsewhere/cfg/paneru/paneru.toml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatFirstLaunch::paneruConfigCandidates(h, environmentWith(c.xdgConfigHome)),
                  (QStringList{"/home/someone/.paneru", "/home/someone/.paneru.toml", c.third}))
            << c.third;
    }
}

TEST(FirstLaunch, TheExistingConfigIsTheFirstCandidateThatIsARegularFile)
{
    LatTestEnv::isolateHome();
    const QProcessEnvironment env = environmentWith(home() + QStringLiteral("/xdg"));
    const auto found = [&] { return LatFirstLaunch::existingPaneruConfig(home(), env); };
    const QString dotPaneru = home() + QStringLiteral("/.paneru");
    const QString dotToml = home() + QStringLiteral("/.paneru.toml");
    const QString xdg = home() + QStringLiteral("/xdg/paneru/paneru.toml");

    EXPECT_EQ(found(), std::nullopt);
    writeFile(xdg, "[options]\n");
    EXPECT_EQ(found(), xdg);
    writeFile(dotToml, "[options]\n");
    EXPECT_EQ(found(), dotToml);

    // Under the first name: things that are no configuration are passed over.
    ASSERT_TRUE(QDir().mkpath(dotPaneru));
    EXPECT_EQ(found(), dotToml);
    ASSERT_TRUE(QDir().rmdir(dotPaneru));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dotPaneru).constData(), 0644), 0);
    EXPECT_EQ(found(), dotToml);
    QFile::remove(dotPaneru);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dotPaneru));
    EXPECT_EQ(found(), dotToml);
    QFile::remove(dotPaneru);
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/nowhere"), dotPaneru));
    EXPECT_EQ(found(), dotToml);
    QFile::remove(dotPaneru);

    // A link to a file counts, under the link's name.
    ASSERT_TRUE(QFile::link(xdg, dotPaneru));
    EXPECT_EQ(found(), dotPaneru);
}

TEST(FirstLaunch, OnlyACandidateTheImportTakesIsOffered)
{
    // A first candidate that the import would refuse must not hide a later one that works.
    LatTestEnv::isolateHome();
    const QProcessEnvironment env = environmentWith(home() + QStringLiteral("/xdg"));
    const QString dotPaneru = home() + QStringLiteral("/.paneru");
    const QString dotToml = home() + QStringLiteral("/.paneru.toml");
    writeFile(dotToml, "# the good one\n");
    const auto resize = [](const QString& path, qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // sparse: costs no disk
        ASSERT_TRUE(file.resize(size));
    };

    writeFile(dotPaneru, "");
    resize(dotPaneru, LatFirstLaunch::importLimit + 1);
    EXPECT_EQ(LatFirstLaunch::existingPaneruConfig(home(), env), dotToml);
    // The application imports from the real environment, whose XDG_CONFIG_HOME differs; the
    // first two candidates are the same.
    ASSERT_TRUE(LatFirstLaunch::importExisting());
    EXPECT_EQ(readBytes(LatPaths::engineConfigFile()), "# the good one\n");

    // The limit itself is taken.
    resize(dotPaneru, LatFirstLaunch::importLimit);
    EXPECT_EQ(LatFirstLaunch::existingPaneruConfig(home(), env), dotPaneru);

    // A file this user may not read (root reads everything).
    if (::geteuid() != 0) {
        writeFile(dotPaneru, "[options]\n", 0);
        EXPECT_EQ(LatFirstLaunch::existingPaneruConfig(home(), env), dotToml);
    }
}

TEST(FirstLaunch, AnImportIsOfferedOnlyWithoutASettingsFile)
{
    LatTestEnv::isolateHome();
    EXPECT_EQ(LatFirstLaunch::importableConfig(), std::nullopt);
    // XDG_CONFIG_HOME of this process points into the private home.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/paneru/paneru.toml");
    writeFile(xdg, "[options]\n");
    EXPECT_EQ(LatFirstLaunch::importableConfig(), xdg);

    LatSettingsStore::shared().update([](LatSettings& s) { s.autoCenter = true; }); // saves settings.json
    EXPECT_EQ(LatFirstLaunch::importableConfig(), std::nullopt);                    // the queued save counts
    ASSERT_TRUE(QFileInfo::exists(LatPaths::settingsFile()));
    EXPECT_EQ(LatFirstLaunch::importableConfig(), std::nullopt);
}

TEST(FirstLaunch, AnImportCopiesTheFileAndKeepsItFromThenOn)
{
    LatTestEnv::isolateHome();
    LatFirstLaunch::run();
    LatConfigWriter::shared().startObserving();
    LatSettingsStore& store = LatSettingsStore::shared();

    // Bytes as they are, whatever they hold; the source's private permissions stay.
    const QByteArray source = QByteArray("# my own\n[options]\nlayout = \"canvas\"\n\xff\xfe\0tail\n", 40);
    writeFile(home() + QStringLiteral("/.paneru.toml"), source, 0640);
    ASSERT_TRUE(LatFirstLaunch::importExisting());
    const QString config = LatPaths::engineConfigFile();
    EXPECT_EQ(readBytes(config), source);
    EXPECT_EQ(modeOf(config), 0640);
    EXPECT_TRUE(store.settings().useCustomConfigFile);
    const QJsonObject saved = QJsonDocument::fromJson(readBytes(LatPaths::settingsFile())).object();
    EXPECT_EQ(saved.value(QStringLiteral("useCustomConfigFile")), QJsonValue(true));

    // From then on neither a change, nor a pause, nor a launch touches it.
    store.update([](LatSettings& s) { s.autoCenter = true; });
    LatConfigWriter::shared().setPausesBindings(true);
    LatFirstLaunch::run();
    EXPECT_EQ(readBytes(config), source);
}

TEST(FirstLaunch, TheCopyKeepsTheSourcePermissionsAndStaysWritableForTheUser)
{
    LatTestEnv::isolateHome();
    const QString sourcePath = home() + QStringLiteral("/.paneru");
    const struct
    {
        int source;
        int copy;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0755, 0755}, {0444, 0644}, {0400, 0600}, {04755, 0755}};
    for (const auto& c : cases) {
        // The case before may have left it read-only, which only root could open for writing.
        QFile::remove(sourcePath);
        writeFile(sourcePath, "[options]\n", c.source);
        ASSERT_TRUE(LatFirstLaunch::importExisting());
        EXPECT_EQ(modeOf(LatPaths::engineConfigFile()), c.copy) << std::oct << c.source;
    }
    // Leaving custom mode replaces the imported file, whatever permissions it came with.
    LatConfigWriter::shared().startObserving();
    LatSettingsStore::shared().update([](LatSettings& s) { s.useCustomConfigFile = false; });
    EXPECT_EQ(readBytes(LatPaths::engineConfigFile()), readBytes(goldenPath("engine_default.toml")));
}

TEST(FirstLaunch, AnImportTakesOnlyARegularFileOfAtMostOneMebibyte)
{
    LatTestEnv::isolateHome();
    const QString config = LatPaths::engineConfigFile();
    writeFile(config, "# before\n");
    const QString dotPaneru = home() + QStringLiteral("/.paneru");
    const QString dotToml = home() + QStringLiteral("/.paneru.toml");
    const auto nothingChanged = [&] {
        EXPECT_EQ(readBytes(config), "# before\n");
        EXPECT_FALSE(LatSettingsStore::shared().settings().useCustomConfigFile);
        EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));
    };

    // Nothing to import.
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    nothingChanged();

    // A FIFO without a writer and an endless device must not hang the application (a hang
    // ends the test at its time limit).
    ASSERT_EQ(::mkfifo(QFile::encodeName(dotPaneru).constData(), 0644), 0);
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    QFile::remove(dotPaneru);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dotPaneru));
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    nothingChanged();

    // One byte over the limit is refused; the limit itself is taken.
    QByteArray big(LatFirstLaunch::importLimit + 1, 'x');
    writeFile(dotToml, big);
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    nothingChanged();
    big.chop(1);
    writeFile(dotToml, big);
    EXPECT_TRUE(LatFirstLaunch::importExisting());
    EXPECT_EQ(readBytes(config), big);
    EXPECT_TRUE(LatSettingsStore::shared().settings().useCustomConfigFile);
}

TEST(FirstLaunch, AnImportThatCantWriteChangesNothing)
{
    LatTestEnv::isolateHome();
    writeFile(home() + QStringLiteral("/.paneru.toml"), "[options]\n");
    // The configuration's place is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(LatPaths::engineConfigFile()));
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    EXPECT_TRUE(QFileInfo(LatPaths::engineConfigFile()).isDir());
    EXPECT_FALSE(LatSettingsStore::shared().settings().useCustomConfigFile);
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));
}

TEST(FirstLaunch, AConfigurationThatIsAlreadyCurrentIsLeftInPlace)
{
    // The same text again is no write at all (the engine has nothing to reload); any other
    // text, a longer one too, replaces the file.
    LatTestEnv::isolateHome();
    const QString config = LatPaths::engineConfigFile();
    auto inode = [&] {
        LatSettingsStore::flushWrites(); // the start's write is queued
        struct stat st = {};
        return ::stat(QFile::encodeName(config).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    LatFirstLaunch::run();
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    LatFirstLaunch::run();
    EXPECT_EQ(inode(), first);

    const QByteArray current = readBytes(config);
    for (const QByteArray& other : {current + "# more\n", current.left(current.size() - 1)}) {
        writeFile(config, other);
        const ino_t before = inode();
        LatFirstLaunch::run();
        EXPECT_NE(inode(), before);
        EXPECT_EQ(readBytes(config), current);
    }
}
