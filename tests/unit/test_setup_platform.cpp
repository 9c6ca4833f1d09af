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
