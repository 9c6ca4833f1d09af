// The running applications behind the focused application's bundle identifier: desktop
// entries matched to the user's processes.
#include "Platform/RunningApplications.h"
#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void writeEntry(const QString& relativePath, const QByteArray& text)
{
    const QString path = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(RunningApplications, ADesktopEntryNamesTheProcessItStarts)
{
    LatTestEnv::isolateHome();
    // A program name no system entry is likely to claim: a copy of sleep under a new name.
    const QString program = LatTestEnv::home() + "/bin/lat-test-sleeper";
    QDir().mkpath(LatTestEnv::home() + "/bin");
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);

    writeEntry("org/example/Sleeper.desktop",
               "[Desktop Entry]\nType=Application\nName=Sleeper\nExec=env FOO=1 " + program.toUtf8() + " %U\n"
               "[Desktop Action Other]\nName=Not this one\n");
    writeEntry("org.example.Hidden.desktop",
               "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\nExec=" + program.toUtf8() + "\n");

    QProcess sleeper;
    sleeper.start(program, {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());

    const auto apps = LatRunningApplicationsService::makeDefault()->runningApplications();
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const LatRunningApplication& a) { return a.processIdentifier == sleeper.processId(); });
    sleeper.kill();
    sleeper.waitForFinished();
    ASSERT_NE(found, apps.end());
    EXPECT_EQ(found->bundleIdentifier, "org-example-Sleeper");
    EXPECT_EQ(found->localizedName, "Sleeper");
}
