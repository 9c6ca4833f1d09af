// Files under faults: links to what is no file, failed and refused saves, files too large to
// read back, temporaries a crash left, and the background writer behind the store.
#include "Base/LatAtomicFile.h"
#include "Base/LatFileWriter.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/linux/LinuxLoginItem.h"
#include "support/LatTestEnv.h"
#include "test_settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

mode_t kindAt(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

QStringList temporaries(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Collects the warnings of one logging category while it lives.
class LogCapture
{
public:
    explicit LogCapture(const char* category) : m_category(category)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines;

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* capture = current();
        if (capture && context.category && qstrcmp(context.category, capture->m_category) == 0) {
            capture->lines.append(message);
            return;
        }
        if (capture && capture->m_previous)
            capture->m_previous(type, context, message);
    }
    const char* m_category;
    QtMessageHandler m_previous = nullptr;
};

void makeOld(const QString& path, int secondsAgo)
{
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

} // namespace

// What a write of a name does, by what the name is or links to. Only a regular file or
// nothing is ever replaced; everything else is refused and left as it was.
TEST(AtomicFileTargets, OnlyARegularFileOrAMissingNameIsEverReplaced)
{
    const QString folder = LatTestEnv::isolateHome();
    put(folder + "/regular", "old");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder + "/folder"));
    ASSERT_TRUE(QFile::link(folder + "/regular", folder + "/to-regular"));
    ASSERT_TRUE(QFile::link(folder + "/absent", folder + "/dangling"));
    ASSERT_TRUE(QFile::link(folder + "/fifo", folder + "/to-fifo"));
    // A device without privileges: a link to /dev/null (never written to here).
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder + "/to-device"));
    ASSERT_TRUE(QFile::link(folder + "/folder", folder + "/to-folder"));
    ASSERT_TRUE(QFile::link(folder + "/loop-b", folder + "/loop-a"));
    ASSERT_TRUE(QFile::link(folder + "/loop-a", folder + "/loop-b"));
    // A relative link, two hops to the file.
    ASSERT_TRUE(QFile::link(QStringLiteral("to-regular"), folder + "/relative"));

    struct Case
    {
        const char* name;
        bool written;
        const char* lands;  // where the bytes end up
        const char* reason; // part of the refusal
        mode_t kindAfter;   // what the name's final target still is
        const char* finalName;
    };
    const Case cases[] = {
        {"regular", true, "regular", "", S_IFREG, "regular"},
        {"missing", true, "missing", "", S_IFREG, "missing"},
        {"to-regular", true, "regular", "", S_IFREG, "regular"},
        {"relative", true, "regular", "", S_IFREG, "regular"},
        {"dangling", true, "absent", "", S_IFREG, "absent"},
        {"fifo", false, nullptr, "a FIFO", S_IFIFO, "fifo"},
        {"to-fifo", false, nullptr, "a FIFO", S_IFIFO, "fifo"},
        {"to-device", false, nullptr, "a character device", S_IFCHR, "/dev/null"},
        {"folder", false, nullptr, "a folder", S_IFDIR, "folder"},
        {"to-folder", false, nullptr, "a folder", S_IFDIR, "folder"},
        {"loop-a", false, nullptr, "loop", S_IFLNK, "loop-a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.name;
        QString error;
        EXPECT_EQ(LatAtomicFile::write(path, "new", {}, &error), c.written) << error.toStdString();
        const QString finalPath = QString::fromLatin1(c.finalName).startsWith('/') ? QString::fromLatin1(c.finalName)
                                                                                   : folder + "/" + c.finalName;
        EXPECT_EQ(kindAt(finalPath), c.kindAfter);
        if (c.written) {
            QFile file(folder + "/" + c.lands);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "new");
        } else {
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }
        // The links themselves stay links.
        if (QString::fromLatin1(c.name).startsWith("to-") || QString::fromLatin1(c.name) == "dangling") {
            EXPECT_EQ(kindAt(path), mode_t(S_IFLNK));
        }
    }
    EXPECT_EQ(temporaries(folder), QStringList());
}

// The writers of the application go through the same check: the settings, the configuration
// and the import leave a linked device alone.
TEST(AtomicFileTargets, TheAppsFilesLinkedToADeviceAreLeftAlone)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), LatPaths::engineConfigFile()));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), LatPaths::settingsFile()));
    QString error;
    EXPECT_FALSE(LatSettings().save(&error));
    EXPECT_TRUE(error.contains("character device")) << error.toStdString();
    EXPECT_FALSE(LatConfigWriter::shared().write(LatSettings()));
    put(LatTestEnv::home() + "/.paneru.toml", "[options]\n");
    EXPECT_FALSE(LatFirstLaunch::importExisting());
    const QString autostart = LinuxLoginItem::autostartFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostart).absolutePath()));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), autostart));
    LinuxLoginItem login(QStringLiteral("/usr/bin/true"));
    EXPECT_FALSE(login.registerItem());
    EXPECT_TRUE(login.lastError().contains("character device")) << login.lastError().toStdString();
    EXPECT_EQ(kindAt(autostart), mode_t(S_IFLNK));
    EXPECT_EQ(kindAt(LatPaths::engineConfigFile()), mode_t(S_IFLNK));
    EXPECT_EQ(kindAt(LatPaths::settingsFile()), mode_t(S_IFLNK));
    EXPECT_EQ(kindAt(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
}

// A slider dragged against a folder that can't be written logs one line, not one a step; a
// new reason is logged again, and after a success the old reason counts as new.
TEST(AtomicFileTargets, AFailureIsLoggedOncePerReason)
{
    const QString folder = LatTestEnv::isolateHome();
    const QString path = folder + "/settings.json";
    ASSERT_TRUE(QDir().mkpath(path));
    LogCapture log("lattimo.files");
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(LatAtomicFile::write(path, "x"));
    ASSERT_EQ(log.lines.size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.front().contains(path));
    EXPECT_TRUE(log.lines.front().contains("a folder"));

    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(LatAtomicFile::write(path, "x"));
    EXPECT_FALSE(LatAtomicFile::write(path, "x"));
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines.back().contains("a FIFO"));

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(LatAtomicFile::write(path, "x"));
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(LatAtomicFile::write(path, "x"));
    EXPECT_EQ(log.lines.size(), 3);
}

// Temporaries a crash left are removed at start, but only when old and not held: a write in
// progress (fresh, or holding its lock) and other files stay.
TEST(StaleTemporaries, OnlyOldAbandonedTemporariesOfTheTwoFilesGo)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    const QString folder = LatPaths::appSupportDir();
    const QString abandonedSettings = folder + "/.settings.json.k3j2h1.tmp";
    const QString abandonedConfig = folder + "/.engine.toml.9zz8.tmp";
    const QString fresh = folder + "/.settings.json.fresh1.tmp";
    const QString held = folder + "/.engine.toml.held1.tmp";
    const QString other = folder + "/.notes.txt.old1.tmp";
    for (const QString& path : {abandonedSettings, abandonedConfig, fresh, held, other})
        put(path, "{\"half\": ");
    for (const QString& path : {abandonedSettings, abandonedConfig, held, other})
        makeOld(path, 120);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    LatFirstLaunch::run();
    LatSettingsStore::flushWrites(); // the start's own write is queued: its temporary is gone after it

    QStringList left = temporaries(folder);
    left.sort();
    EXPECT_EQ(left, (QStringList{".engine.toml.held1.tmp", ".notes.txt.old1.tmp", ".settings.json.fresh1.tmp"}));
    ::close(holder);
    EXPECT_EQ(LatAtomicFile::removeStaleTemporaries(folder, {"engine.toml"}), 1);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    // The start's own write still happened.
    EXPECT_TRUE(QFileInfo(LatPaths::engineConfigFile()).isFile());
}

namespace {

// Rules until the pretty form passes the limit; long names make it quick.
LatSettings settingsOfPrettySize(qint64 atLeast)
{
    LatSettings s;
    const QString name = QString(200, QLatin1Char('n'));
    for (int i = 0; s.appRules.size() < 100000; ++i) {
        s.appRules.append(AppRule(QStringLiteral("org.example.app%1").arg(i), name, RuleAction::width(0.5), true, 0.5));
        if (i % 1000 == 999 && s.encode()->size() >= atLeast)
            break;
    }
    return s;
}

} // namespace

// One limit for reading and writing: what would pass it as pretty JSON is written compact,
// and what passes it even so is refused before the write, the old file kept.
TEST(SettingsSizeLimit, WhatCantBeReadBackIsNeverWritten)
{
    LatTestEnv::isolateHome();
    const LatSettings large = settingsOfPrettySize(LatSettings::fileLimit + 1);
    ASSERT_GT(large.encode()->size(), LatSettings::fileLimit);
    const auto bytes = large.encodeForFile();
    ASSERT_TRUE(bytes.has_value()) << "the compact form should fit";
    ASSERT_LE(bytes->size(), LatSettings::fileLimit);
    EXPECT_FALSE(bytes->contains('\n'));
    ASSERT_TRUE(large.save());
    EXPECT_EQ(LatSettings::load(), large);

    LatSettings huge;
    huge.appRules.append(
        AppRule("org.example.huge", QString(int(LatSettings::fileLimit), QLatin1Char('h')), RuleAction::float_()));
    QString error;
    EXPECT_FALSE(huge.encodeForFile(&error).has_value());
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
    EXPECT_FALSE(huge.save(&error));
    EXPECT_EQ(LatSettings::load(), large) << "the old file stays";

    // Through the store: refused, reported, the value kept in memory; a smaller change saves.
    LatSettingsStore& store = LatSettingsStore::shared();
    QSignalSpy reported(&store, &LatSettingsStore::saveErrorChanged);
    store.setSettings(huge);
    EXPECT_EQ(store.settings(), huge);
    // Found when the writer encodes the value, off the GUI thread: the reason comes back with
    // that write's result.
    LatSettingsStore::flushWrites();
    EXPECT_TRUE(store.saveError().contains("too large")) << store.saveError().toStdString();
    EXPECT_EQ(reported.count(), 1);
    LatSettingsStore::flushWrites();
    EXPECT_EQ(LatSettings::load(), large);
    store.setSettings(LatSettings());
    LatSettingsStore::flushWrites();
    EXPECT_EQ(store.saveError(), QString());
    EXPECT_EQ(reported.count(), 2);
    EXPECT_EQ(LatSettings::load(), LatSettings());
}

// A settings.json that is a folder is moved aside under a fresh name when ".bad" is taken,
// so the next save can write the file and the start after it finds settings again.
TEST(SettingsMovedAside, AFolderGoesToAFreshNameWhenTheKeptCopyExists)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    const QString path = LatPaths::settingsFile();
    put(path + ".bad", "the first kept copy");
    put(path + ".bad.1", "the second");
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));

    EXPECT_EQ(LatSettings::load(), LatSettings());
    EXPECT_TRUE(QFileInfo(path + ".bad.2").isDir());
    EXPECT_TRUE(QFileInfo(path + ".bad.2/inside").isDir());
    EXPECT_EQ(readFile(path + ".bad"), "the first kept copy");
    EXPECT_EQ(readFile(path + ".bad.1"), "the second");
    EXPECT_FALSE(QFileInfo::exists(path));

    LatSettings changed;
    changed.dimInactiveWindows = true;
    ASSERT_TRUE(changed.save());
    EXPECT_EQ(LatSettings::load(), changed);
}

// A save that fails shows as the store's error until a save succeeds; the user's value stays
// in memory and is announced, and the next change tries again.
TEST(SettingsSaveError, AFailedSaveIsReportedUntilOneSucceeds)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatSettingsStore& store = LatSettingsStore::shared();
    ASSERT_TRUE(QDir().mkpath(LatPaths::settingsFile()));
    QSignalSpy changes(&store, &LatSettingsStore::settingsChanged);
    QSignalSpy reported(&store, &LatSettingsStore::saveErrorChanged);

    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    EXPECT_TRUE(store.settings().dimInactiveWindows);
    EXPECT_EQ(changes.count(), 1);
    LatSettingsStore::flushWrites();
    EXPECT_TRUE(store.saveError().contains("a folder")) << store.saveError().toStdString();
    EXPECT_EQ(reported.count(), 1);

    // The same failure again changes nothing that shows.
    store.update([](LatSettings& s) { s.autoCenter = true; });
    LatSettingsStore::flushWrites();
    EXPECT_EQ(reported.count(), 1);

    ASSERT_TRUE(QDir(LatPaths::settingsFile()).removeRecursively());
    store.update([](LatSettings& s) { s.focusFollowsMouse = true; });
    LatSettingsStore::flushWrites();
    EXPECT_EQ(store.saveError(), QString());
    EXPECT_EQ(reported.count(), 2);
    EXPECT_EQ(LatSettings::load(), store.settings()) << "every change so far, not only the last";
}

// A full disk (here a file-size limit on the process, which cuts the background writer's
// writes as a full disk would): the old file stays whole, the reason shows, and once there is
// room the next change saves everything.
TEST(SettingsSaveError, AFullDiskKeepsTheOldFileAndTheNextChangeRetries)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatSettingsStore& store = LatSettingsStore::shared();
    store.update([](LatSettings& s) {
        for (int i = 0; i < 80; ++i)
            s.appRules.append(
                AppRule(QStringLiteral("com.example.app%1").arg(i), QStringLiteral("App"), RuleAction::width(0.5)));
    });
    const QByteArray before = readFile(LatPaths::settingsFile());
    ASSERT_GT(before.size(), 4096);

    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, previous.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    LatSettingsStore::flushWrites();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(store.saveError().isEmpty());
    EXPECT_TRUE(store.saveError().contains("(write)")) << store.saveError().toStdString();
    EXPECT_EQ(readFile(LatPaths::settingsFile()), before);
    EXPECT_TRUE(store.settings().dimInactiveWindows);
    EXPECT_EQ(temporaries(LatPaths::appSupportDir()), QStringList());

    store.update([](LatSettings& s) { s.autoCenter = true; });
    LatSettingsStore::flushWrites();
    EXPECT_EQ(store.saveError(), QString());
    EXPECT_EQ(LatSettings::load(), store.settings());
}

// engine.toml's failures count too: the notice says the settings aren't reaching the engine.
TEST(SettingsSaveError, AConfigurationThatCantBeWrittenIsReported)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    LatSettingsStore& store = LatSettingsStore::shared();
    ASSERT_EQ(::mkfifo(QFile::encodeName(LatPaths::engineConfigFile()).constData(), 0600), 0);
    store.update([](LatSettings& s) { s.dimInactiveWindows = true; });
    LatSettingsStore::flushWrites();
    EXPECT_TRUE(store.saveError().contains("FIFO")) << store.saveError().toStdString();
    EXPECT_EQ(kindAt(LatPaths::engineConfigFile()), mode_t(S_IFIFO));
    // Custom mode leaves the file to the user: nothing to report any more.
    store.update([](LatSettings& s) { s.useCustomConfigFile = true; });
    LatSettingsStore::flushWrites();
    EXPECT_EQ(store.saveError(), QString());
}

// A burst of changes: each announced at once, the files written behind it, and when the burst
// ends both hold the last value.
TEST(SettingsBurst, ABurstEndsWithBothFilesHoldingTheLastValue)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    LatSettingsStore& store = LatSettingsStore::shared();
    QSignalSpy changes(&store, &LatSettingsStore::settingsChanged);
    for (int i = 1; i <= 100; ++i) {
        store.update([i](LatSettings& s) {
            s.swipeSensitivity = 0.1 + 0.01 * i;
            s.virtualWorkspaceCount = 2 + i % 8;
        });
        EXPECT_EQ(changes.count(), i);
        EXPECT_DOUBLE_EQ(store.settings().swipeSensitivity, 0.1 + 0.01 * i);
    }
    // No flush: the writer lands the last value by itself.
    const QByteArray expectedConfig
        = LatConfigGenerator::toml(store.settings(), LatConfigWriter::inputs(false)).toUtf8();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LatFileWriter::shared().isIdle() && readFile(LatPaths::engineConfigFile()) == expectedConfig; },
        20000));
    EXPECT_EQ(LatSettings::decode(readFile(LatPaths::settingsFile())), store.settings());
    EXPECT_EQ(temporaries(LatPaths::appSupportDir()), QStringList());
}

// Writes that a newer value supersedes before they start are dropped; the order of the files
// stays that of the changes (settings.json, then engine.toml), and only whole values land.
TEST(SettingsBurst, SupersededWritesAreSkippedAndTheOrderKept)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatFileWriter& writer = LatFileWriter::shared();
    QStringList landed;
    QObject::connect(&writer, &LatFileWriter::written, &store, [&](const QString& path, const QString& error) {
        EXPECT_EQ(error, QString());
        landed.append(QFileInfo(path).fileName());
    });
    writer.holdForTests(); // a slow disk: nothing starts until the flush
    const int supersededBefore = writer.supersededCount();
    for (int i = 1; i <= 10; ++i)
        store.update([i](LatSettings& s) { s.virtualWorkspaceCount = 2 + i % 8; });
    EXPECT_FALSE(QFileInfo::exists(LatPaths::settingsFile()));
    LatSettingsStore::flushWrites();
    EXPECT_EQ(landed, (QStringList{"settings.json", "engine.toml"}));
    EXPECT_EQ(writer.supersededCount() - supersededBefore, 18);
    EXPECT_EQ(LatSettings::decode(readFile(LatPaths::settingsFile())), store.settings());
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()),
              LatConfigGenerator::toml(store.settings(), LatConfigWriter::inputs(false)).toUtf8());
}

// Whoever reads the files back finds the last change: a reload, the import's check, the
// import itself (whose engine.toml a queued generated one must not replace).
TEST(SettingsBurst, ReadersAndTheImportWaitForQueuedWrites)
{
    LatTestEnv::isolateHome();
    LatPaths::ensureDirs();
    LatConfigWriter::shared().startObserving();
    LatSettingsStore& store = LatSettingsStore::shared();
    LatFileWriter::shared().holdForTests();
    store.update([](LatSettings& s) { s.virtualWorkspaceCount = 6; });
    EXPECT_EQ(LatSettings::load().virtualWorkspaceCount, 6);

    put(LatTestEnv::home() + "/.paneru.toml", "# mine\n[options]\ndefault_workspaces = 2\n");
    LatFileWriter::shared().holdForTests();
    store.update([](LatSettings& s) { s.virtualWorkspaceCount = 7; });
    ASSERT_TRUE(LatFirstLaunch::importExisting());
    LatSettingsStore::flushWrites();
    EXPECT_EQ(readFile(LatPaths::engineConfigFile()), "# mine\n[options]\ndefault_workspaces = 2\n");
    EXPECT_TRUE(LatSettings::load().useCustomConfigFile);
    EXPECT_EQ(LatSettings::load().virtualWorkspaceCount, 7);
}
