// The desktop's D-Bus services as the app meets them on a private bus: a portal or file
// manager that owns its name but answers late or never must not hold anything up.
#include "Core/App/LatInstanceLock.h"
#include "Platform/linux/LatPortalSettings.h"
#include "Platform/linux/LinuxReduceMotion.h"
#include "Platform/linux/LinuxSystemAppearance.h"
#include "Platform/linux/LinuxWorkspace.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"
#include "support/LatTestServers.h"

#include <QDBusVariant>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kReducedMotion = QStringLiteral("reduced-motion");

// The portal's answer to Read: the value in a variant in a variant, as portals send it.
QVariantList portalValue(uint value)
{
    return {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(value))))};
}

// A private bus, which the services under test are given in place of the session bus;
// skips the test when there is no dbus-daemon.
#define USE_PRIVATE_BUS(bus)                                                                                           \
    LatPrivateBus bus;                                                                                                 \
    if (bus.address().isEmpty())                                                                                       \
    GTEST_SKIP() << "dbus-daemon is not available"

// Receives the files and folders the desktop is asked to open.
class FileOpenRecorder : public QObject
{
    Q_OBJECT
public:
    FileOpenRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileOpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

TEST(AppBus, AHungPortalHoldsUpNeitherStartUpNorTheSignalThatEndsIt)
{
    // Offscreen, and on X, where Qt's own tray and theme code uses the bus too.
    LatXvfb x;
    QStringList platforms{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    if (!x.display().isEmpty())
        platforms << QStringLiteral("QT_QPA_PLATFORM=xcb");
    for (const QString& platform : std::as_const(platforms)) {
        SCOPED_TRACE(platform.toStdString());
        LatTestEnv::isolateHome();
        LatPrivateBus bus;
        if (bus.address().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not available";
        LatFakeBusService portal(bus.address(), kPortalService, kPortalPath);
        ASSERT_TRUE(portal.isReady());

        QProcess app;
        // No forced appearance or motion, so the app asks the portal.
        LatProcess::startApp(app, {platform, "DISPLAY=" + x.display(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
                                   "LAT_SYSTEM_APPEARANCE", "LAT_REDUCE_MOTION"});
        ASSERT_TRUE(app.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !portal.calls().isEmpty(); }, 15000))
            << app.readAllStandardError().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(LatInstanceLock::lockFilePath()); }, 15000));
        // The user gives up on a start-up that seems slow: a second later (kept short of any
        // timeout the app might be sitting in), the signal comes.
        (void)QTest::qWaitFor([&] { return app.state() != QProcess::Running; }, 1000);
        ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();

        QElapsedTimer timer;
        timer.start();
        LatProcess::sendSignal(app, SIGTERM);
        // A hang in the bus's 25 s default timeout would blow far past this margin.
        ASSERT_TRUE(app.waitForFinished(15000)) << "still running after SIGTERM";
        EXPECT_LT(timer.elapsed(), 3000);
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
        // Plain method calls: no introspection, which would wait with the default timeout.
        EXPECT_GE(portal.callCount(QStringLiteral("Read")), 1);
        EXPECT_EQ(portal.callCount(QStringLiteral("Introspect")), 0);
    }
}

TEST(PortalSettings, AnAnsweringPortalIsReadAtOnceAndTheServicesFollowIt)
{
    USE_PRIVATE_BUS(bus);
    LatFakeBusService portal(bus.address(), kPortalService, kPortalPath);
    ASSERT_TRUE(portal.isReady());
    portal.setAnswer(LatFakeBusService::Answer::reply, portalValue(1));

    LatPortalSettings settings(bus.connection());
    const auto value = settings.read(kAppearance, kColorScheme);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toUInt(), 1u);
    const QDBusMessage call = portal.calls().constFirst();
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.portal.Settings"));
    EXPECT_EQ(call.arguments(), (QVariantList{kAppearance, kColorScheme}));

    qunsetenv("LAT_SYSTEM_APPEARANCE");
    qunsetenv("LAT_REDUCE_MOTION");
    EXPECT_TRUE(LinuxSystemAppearance(bus.connection()).prefersDark());
    EXPECT_TRUE(LinuxReduceMotion(bus.connection()).isOn());

    // A portal that answers with an error (no such setting) has answered: nothing to wait for.
    portal.setAnswer(LatFakeBusService::Answer::error);
    EXPECT_FALSE(settings.read(kAppearance, QStringLiteral("no-such-key")).has_value());
    portal.setAnswer(LatFakeBusService::Answer::reply, portalValue(2));
    EXPECT_EQ(settings.read(kAppearance, kColorScheme).value_or(QVariant()).toUInt(), 2u);
}

TEST(PortalSettings, AnAnswerTooLateForStartUpArrivesAsAChangeAndThePortalIsNotWaitedOnAgain)
{
    USE_PRIVATE_BUS(bus);
    LatFakeBusService portal(bus.address(), kPortalService, kPortalPath);
    ASSERT_TRUE(portal.isReady());
    qunsetenv("LAT_SYSTEM_APPEARANCE");
    qunsetenv("LAT_REDUCE_MOTION");

    // The portal holds every call: start-up goes on with the defaults.
    const auto appearance = std::make_unique<LinuxSystemAppearance>(bus.connection());
    const auto motion = std::make_unique<LinuxReduceMotion>(bus.connection());
    EXPECT_FALSE(appearance->prefersDark());
    EXPECT_FALSE(motion->isOn());
    QSignalSpy appearanceChanged(appearance.get(), &LatSystemAppearanceService::changed);
    QSignalSpy motionChanged(motion.get(), &LatReduceMotionService::changed);

    // The answers come after all: the services take them as changes.
    portal.setAnswer(LatFakeBusService::Answer::reply, portalValue(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance->prefersDark() && motion->isOn(); }, 15000));
    EXPECT_EQ(appearanceChanged.count(), 1);
    EXPECT_EQ(motionChanged.count(), 1);

    // Though the portal now answers at once, a read doesn't wait for it any more; the value
    // follows as a change.
    portal.setAnswer(LatFakeBusService::Answer::reply, portalValue(2));
    LatPortalSettings settings(bus.connection());
    QSignalSpy changed(&settings, &LatPortalSettings::settingChanged);
    EXPECT_FALSE(settings.read(kAppearance, kColorScheme).has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed.isEmpty(); }, 15000));
    EXPECT_EQ(changed.constFirst().value(0).toString(), kAppearance);
    EXPECT_EQ(changed.constFirst().value(1).toString(), kColorScheme);
    EXPECT_EQ(changed.constFirst().value(2).toUInt(), 2u);
}

TEST(Workspace, RevealingAFileAsksTheFileManagerWithoutWaitingAndOpensTheFolderWhenItFails)
{
    USE_PRIVATE_BUS(bus);
    LatFakeBusService fileManager(bus.address(), QStringLiteral("org.freedesktop.FileManager1"),
                                  QStringLiteral("/org/freedesktop/FileManager1"));
    ASSERT_TRUE(fileManager.isReady());
    FileOpenRecorder desktop;
    const auto workspace = std::make_unique<LinuxWorkspace>(bus.connection());
    const QString root = LatTestEnv::home();
    const auto folder = [&](const char* name) { return QUrl::fromLocalFile(root + u'/' + QLatin1String(name)); };
    const auto file = [&](const char* name) { return root + u'/' + QLatin1String(name) + QStringLiteral("/log.txt"); };

    // A file manager that never answers: the call returns at once, the folder opens later.
    workspace->revealFile(file("silent"));
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.callCount(QStringLiteral("ShowItems")) == 1; }, 15000));
    const QDBusMessage call = fileManager.calls().constLast();
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.arguments().value(0).toStringList(), QStringList{QUrl::fromLocalFile(file("silent")).toString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.opened.isEmpty(); }, 15000));
    EXPECT_EQ(desktop.opened, QList<QUrl>{folder("silent")});

    // One that shows the file: no folder opens. One that refuses: its folder opens. The
    // answers come in order, so once the second folder is open the first answer was seen.
    desktop.opened.clear();
    fileManager.setAnswer(LatFakeBusService::Answer::reply);
    workspace->revealFile(file("shown"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.callCount(QStringLiteral("ShowItems")) == 2; }, 15000));
    fileManager.setAnswer(LatFakeBusService::Answer::error);
    workspace->revealFile(file("refused"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.opened.isEmpty(); }, 15000));
    EXPECT_EQ(desktop.opened, QList<QUrl>{folder("refused")});
}

#include "test_dbus_services.moc"
