// The platform services behind the set-up check: the XDG autostart login item, the process
// list from /proc, and the live snapshot's exclusions.
#include "Platform/linux/LinuxLoginItem.h"
#include "Platform/linux/LinuxProcessList.h"

#include "support/LatTestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

TEST(SetupPlatform, ExecArgumentsAreQuotedAsTheDesktopEntryFormatSays)
{
    struct Case
    {
        QString argument;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"/usr/bin/lattimo", "/usr/bin/lattimo"},
        {"/opt/My Apps/lattimo", "\"/opt/My Apps/lattimo\""},
        {"/a/$HOME`x`\"q\"", "\"/a/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/50%/app", "/50%%/app"},
        {"/a;b&c|d", "\"/a;b&c|d\""},
        {"", "\"\""},
        {"/a\nb", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxLoginItem::quotedExecArgument(c.argument), c.expected) << c.argument.toStdString();
}

TEST(SetupPlatform, TheLoginItemIsTheAutostartEntry)
{
    LatTestEnv::isolateHome();
    const QString program = LatTestEnv::home() + "/My Apps/lattimo";
    LinuxLoginItem item(program);
    const QString path = LinuxLoginItem::autostartFile();
    EXPECT_EQ(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/lattimo.desktop");
    EXPECT_EQ(item.status(), LatLoginItemService::Status::notRegistered);

    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LatLoginItemService::Status::enabled);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"" + program.toUtf8() + "\"\n"));

    // The desktop hides an entry the user switched off without removing it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(item.status(), LatLoginItemService::Status::notRegistered);

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(item.unregisterItem());
    EXPECT_FALSE(LinuxLoginItem("/bad\nname").registerItem());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The entry counts as the desktop counts it: GLib's reading of the [Desktop Entry] group, with
// GNOME's own switch beside the standard Hidden key.
TEST(SetupPlatform, TheLoginItemIsOffWhereverTheDesktopWouldSkipIt)
{
    LatTestEnv::isolateHome();
    const QString path = LinuxLoginItem::autostartFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    using Status = LatLoginItemService::Status;
    const struct
    {
        const char* keys; // after "[Desktop Entry]\nType=Application\nName=Lattimo\nExec=lattimo\n"
        Status status;
    } cases[] = {
        {"", Status::enabled},
        {"Hidden=true\n", Status::notRegistered},
        {"Hidden=1\n", Status::notRegistered},
        {"  Hidden = true \r\n", Status::notRegistered},
        {"Hidden=false\n", Status::enabled},
        {"Hidden=True\n", Status::enabled}, // GLib can't read it: not hidden
        {"Hidden[de]=true\n", Status::enabled},
        {"X-GNOME-Autostart-enabled=false\n", Status::notRegistered},
        {"X-GNOME-Autostart-enabled=0\n", Status::notRegistered},
        {"X-GNOME-Autostart-enabled=off\n", Status::notRegistered}, // unreadable counts as false
        {"X-GNOME-Autostart-enabled=true\n", Status::enabled},
        {"X-GNOME-Autostart-enabled=1\n", Status::enabled},
        // The last of a repeated key counts.
        {"Hidden=true\nHidden=false\n", Status::enabled},
        {"X-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-enabled=false\n", Status::notRegistered},
        // Comments and other groups don't count; the entry's group named again does.
        {"#Hidden=true\n# X-GNOME-Autostart-enabled=false\n", Status::enabled},
        {"[Desktop Action quit]\nHidden=true\nX-GNOME-Autostart-enabled=false\n", Status::enabled},
        {"[Other]\n[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", Status::notRegistered},
    };
    for (const auto& c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Desktop Entry]\nType=Application\nName=Lattimo\nExec=lattimo\n") + c.keys);
        file.close();
        EXPECT_EQ(LinuxLoginItem("/usr/bin/lattimo").status(), c.status) << c.keys;
    }
    // Nothing before the first group counts either.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Hidden=true\n[Desktop Entry]\nType=Application\nName=Lattimo\nExec=lattimo\n");
    file.close();
    EXPECT_EQ(LinuxLoginItem("/usr/bin/lattimo").status(), Status::enabled);
}

// The written entry as the desktop reads it: desktop-file-validate finds nothing wrong, and GLib
// (whose reading GNOME uses) starts exactly the program, whatever its path holds. A "%" in the
// path needs "env" in front, since GLib checks the first word before expanding "%%".
TEST(SetupPlatform, TheDesktopStartsTheLoginItemWithExactlyItsProgramPath)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (validate.isEmpty() && gio.isEmpty())
        GTEST_SKIP() << "neither desktop-file-validate (desktop-file-utils) nor gio (libglib2.0-bin) is installed";

    const QString folders[] = {
        QStringLiteral("plain"),
        QStringLiteral("My Apps"),
        QStringLiteral("50%"),
        QStringLiteral("%u %f %%"),
        QStringLiteral("q\"uo'te"),
        QStringLiteral("back\\slash"),
        QStringLiteral("$HOME ${x}"),
        QStringLiteral("`id`"),
        QStringLiteral("all % \" ' \\ $ ` ; & | * ? # ( ) < > ~"),
    };
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        LatTestEnv::isolateHome();
        // A program that notes its own path and its argument count, then is done.
        const QString program = LatTestEnv::home() + u'/' + folder + QStringLiteral("/lattimo");
        const QString noted = LatTestEnv::home() + QStringLiteral("/argv.txt");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
        {
            QFile script(program);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$LAT_TEST_NOTED.part\" && mv "
                         "\"$LAT_TEST_NOTED.part\" \"$LAT_TEST_NOTED\"\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        LinuxLoginItem item(program);
        ASSERT_TRUE(item.registerItem());
        EXPECT_EQ(item.status(), LatLoginItemService::Status::enabled);
        const QString entry = LinuxLoginItem::autostartFile();

        if (!validate.isEmpty()) {
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            check.start(validate, {entry});
            ASSERT_TRUE(check.waitForFinished(30000));
            EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
        }
        if (!gio.isEmpty()) {
            QProcess launch;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LAT_TEST_NOTED"), noted);
            launch.setProcessEnvironment(environment);
            launch.setProcessChannelMode(QProcess::MergedChannels);
            launch.start(gio, {QStringLiteral("launch"), entry});
            ASSERT_TRUE(launch.waitForFinished(30000));
            ASSERT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
            // gio returns once the program is started; it notes its path a moment later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(noted); }, 30000));
            QFile file(noted);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(file.readAll()), program + QStringLiteral("|0"));
        }
    }
}

TEST(SetupPlatform, AnExecValueStartsTheProgramOrIsRefused)
{
    const struct
    {
        QString program;
        std::optional<QString> exec;
    } cases[] = {
        {"/usr/bin/lattimo", "/usr/bin/lattimo"},
        {"/opt/My Apps/lattimo", "\"/opt/My Apps/lattimo\""},
        {"/opt/50%/lattimo", "env \"/opt/50%%/lattimo\""},
        {"/opt/a$b%/lattimo", "env \"/opt/a\\\\$b%%/lattimo\""},
        // env would take the path for a variable.
        {"/opt/a=b%/lattimo", std::nullopt},
        {"/opt/a=b/lattimo", "/opt/a=b/lattimo"},
        {"/opt/50%\n/lattimo", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinuxLoginItem::execValue(c.program), c.exec) << c.program.toStdString();
}

// A change that can't be made says why in words; a program no entry can start is notFound.
TEST(SetupPlatform, TheLoginItemSaysWhyAChangeFailed)
{
    LatTestEnv::isolateHome();
    using Status = LatLoginItemService::Status;
    const QString entry = LinuxLoginItem::autostartFile();
    const QString folder = QFileInfo(entry).absolutePath();

    LinuxLoginItem unstartable("/opt/50%=x/lattimo");
    EXPECT_EQ(unstartable.status(), Status::notFound);
    EXPECT_FALSE(unstartable.registerItem());
    EXPECT_EQ(unstartable.lastError(), "No autostart entry can start Lattimo from /opt/50%=x/lattimo");

    LinuxLoginItem item("/usr/bin/lattimo");
    EXPECT_EQ(item.status(), Status::notRegistered);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile plain(folder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(item.registerItem());
    EXPECT_EQ(item.lastError(), folder + " is not a folder");
    EXPECT_EQ(item.status(), Status::notRegistered);
    // Nothing to remove where no folder can hold an entry.
    EXPECT_TRUE(item.unregisterItem());
    EXPECT_TRUE(item.lastError().isEmpty());

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(entry)); // a folder under the entry's name
    EXPECT_FALSE(item.unregisterItem());
    EXPECT_TRUE(item.lastError().startsWith("Can't remove " + entry + ": ")) << item.lastError().toStdString();
    EXPECT_FALSE(item.registerItem());
    EXPECT_TRUE(item.lastError().startsWith("Can't write " + entry)) << item.lastError().toStdString();

    ASSERT_TRUE(QDir(entry).removeRecursively());
    EXPECT_TRUE(item.registerItem());
    EXPECT_TRUE(item.lastError().isEmpty());
    EXPECT_EQ(item.status(), Status::enabled);
}

TEST(SetupPlatform, StatLinesParse)
{
    const QByteArray line = "812 (a) b (c)) S 1 812 812 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 123456 1000 10";
    const auto info = LinuxProcessList::parseStat(812, line.constData(), line.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "a) b (c)");
    EXPECT_EQ(info->parentPid, 1);
    EXPECT_EQ(info->processGroup, 812);
    EXPECT_EQ(info->startTime, 123456u);
    const QByteArray cut = "812 (yabai) S 1 812 812 0 -1";
    EXPECT_FALSE(LinuxProcessList::parseStat(812, cut.constData(), cut.size()));
    const QByteArray zombie = "812 (yabai) Z 1 812 812 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 123456 1000 10";
    EXPECT_FALSE(LinuxProcessList::parseStat(812, zombie.constData(), zombie.size()));
    const QByteArray noName = "812 yabai S 1 812";
    EXPECT_FALSE(LinuxProcessList::parseStat(812, noName.constData(), noName.size()));
}

TEST(SetupPlatform, TheProcessListHoldsOnlyThisUsersProcessesAndEndsOnlyTheSameOne)
{
    LatTestEnv::isolateHome();
    LinuxProcessList list;
    const auto all = list.processes();
    const auto self = std::find_if(all.begin(), all.end(), [](const LatProcessInfo& p) { return p.pid == ::getpid(); });
    ASSERT_NE(self, all.end());
    EXPECT_EQ(self->name, QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
    EXPECT_EQ(list.executableOf(::getpid()), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    // pid 1 belongs to root (or isn't ours to list) in any sensible test setup.
    if (::getuid() != 0) {
        EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const LatProcessInfo& p) { return p.pid == 1; }));
    }

    QProcess sleeper;
    sleeper.start("/bin/sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const auto info = LinuxProcessList::read(sleeper.processId());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "sleep");
    EXPECT_EQ(info->parentPid, ::getpid());

    // A record whose start time doesn't match is another process: left alone.
    LatProcessInfo stale = *info;
    stale.startTime += 1;
    EXPECT_FALSE(list.terminate(stale));
    LatProcessInfo renamed = *info;
    renamed.name = "yabai";
    EXPECT_FALSE(list.terminate(renamed));
    EXPECT_FALSE(sleeper.waitForFinished(200));

    EXPECT_TRUE(list.terminate(*info));
    ASSERT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
    // Gone now: nothing to signal.
    EXPECT_FALSE(list.terminate(*info));
}
