// The tray watch on a real X server and a private bus: a tray manager taking the tray
// selection or its owner going, and the status-notifier watcher coming, taking a host or
// going, each reach the watch; only a watch with nothing to watch keeps a timer. And the real
// app, started before its tray, docks its icon once a tray comes.
#include "Core/App/LatOnboarding.h"
#include "Platform/linux/LinuxSystemTray.h"
#include "support/LatProcess.h"
#include "support/LatTestServers.h"

#include <QDBusMessage>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

bool never() { return false; }

// A connection that was never made: no bus to watch.
QDBusConnection noBus() { return QDBusConnection(QStringLiteral("lat-no-bus")); }

QList<int> activeTimerIntervals(const QObject& watch)
{
    QList<int> intervals;
    for (const QTimer* timer : watch.findChildren<QTimer*>())
        if (timer->isActive())
            intervals << timer->interval();
    return intervals;
}

// An X client that takes a tray selection as a tray manager does: with a window of its own.
class TrayManager
{
public:
    explicit TrayManager(const QByteArray& display) : m_display(XOpenDisplay(display.constData())) {}
    ~TrayManager() { leave(); }
    bool isOpen() const { return m_display != nullptr; }

    void take(const char* selection = "_NET_SYSTEM_TRAY_S0")
    {
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, XInternAtom(m_display, selection, False), m_window, CurrentTime);
        XSync(m_display, False);
    }
    void destroyWindow()
    {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }
    void leave()
    {
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

// The windows of the process `pid` (by their _NET_WM_PID) on the display: how many of its
// own top-level windows are shown, and how many windows another client has taken in (their
// parent is not the root).
struct ProcessWindows
{
    int shown = 0;
    int embedded = 0;
};

// Windows come and go while the tree is walked: a window gone between listing and asking is
// passed over instead of ending the test through Xlib's default error handler.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

ProcessWindows windowsOf(Display* display, qint64 pid)
{
    ProcessWindows found;
    XSync(display, False);
    const auto previous = XSetErrorHandler(&ignoreXError);
    const auto restore = qScopeGuard([&] {
        XSync(display, False);
        XSetErrorHandler(previous);
    });
    const Window root = DefaultRootWindow(display);
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    std::function<void(Window, Window)> visit = [&](Window window, Window parent) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                == Success
            && data) {
            if (format == 32 && count == 1 && qint64(*reinterpret_cast<unsigned long*>(data)) == pid) {
                XWindowAttributes attributes;
                const bool viewable
                    = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
                found.shown += parent == root && viewable ? 1 : 0;
                found.embedded += parent != root ? 1 : 0;
            }
            XFree(data);
        }
        Window rootReturn = 0;
        Window parentReturn = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display, window, &rootReturn, &parentReturn, &children, &n))
            return;
        for (unsigned int i = 0; i < n; ++i)
            visit(children[i], window);
        if (children)
            XFree(children);
    };
    visit(root, 0);
    return found;
}

} // namespace

TEST(SystemTrayWatch, TheTraySelectionChangingHandsIsReportedUntilTheWatchEnds)
{
    LatXvfb x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    const QByteArray display = x.display().toLocal8Bit();
    LinuxSystemTray trays(never, noBus(), display);
    const int socketsBefore = LatProcess::openSockets();
    auto watch = trays.watch();
    QSignalSpy said(watch.get(), &LatSystemTrayWatch::mayHaveChanged);
    EXPECT_EQ(activeTimerIntervals(*watch), QList<int>());

    // Every way a tray manager comes and goes. Another screen's selection is no word: the
    // server reports in order, so one word after taking both means only ours counted.
    struct Case
    {
        const char* how;
        std::function<void(TrayManager&, TrayManager&)> go;
    };
    const Case cases[] = {
        {"its client closes", [](TrayManager& manager, TrayManager&) { manager.leave(); }},
        {"its window is destroyed", [](TrayManager& manager, TrayManager&) { manager.destroyWindow(); }},
        {"another manager takes over", [](TrayManager&, TrayManager& next) { next.take(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TrayManager manager(display);
        TrayManager next(display);
        ASSERT_TRUE(manager.isOpen() && next.isOpen());
        said.clear();
        manager.take("_NET_SYSTEM_TRAY_S1");
        manager.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }, 10000));
        EXPECT_EQ(said.size(), 1);
        c.go(manager, next);
        EXPECT_TRUE(QTest::qWaitFor([&] { return said.size() == 2; }, 10000));
    }

    // Ended, it lets go of its connection.
    watch.reset();
    EXPECT_EQ(LatProcess::openSockets(), socketsBefore);
}

TEST(SystemTrayWatch, TheStatusNotifierWatcherComingTakingAHostAndGoingIsReported)
{
    LatPrivateBus bus;
    if (bus.address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    LinuxSystemTray trays(never, bus.connection(), std::nullopt);
    auto watch = trays.watch();
    QSignalSpy said(watch.get(), &LatSystemTrayWatch::mayHaveChanged);
    EXPECT_EQ(activeTimerIntervals(*watch), QList<int>());

    // The desktop's side, on a connection of its own.
    const QString desktopName = QStringLiteral("lat-desktop");
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address(), desktopName);
    ASSERT_TRUE(desktop.isConnected());
    ASSERT_TRUE(desktop.registerService(kWatcher));
    EXPECT_TRUE(QTest::qWaitFor([&] { return said.size() == 1; }, 10000));
    desktop.send(QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                            QStringLiteral("StatusNotifierHostRegistered")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return said.size() == 2; }, 10000));
    ASSERT_TRUE(desktop.unregisterService(kWatcher));
    EXPECT_TRUE(QTest::qWaitFor([&] { return said.size() == 3; }, 10000));

    QDBusConnection::disconnectFromBus(desktopName);
}

TEST(SystemTrayWatch, OnlyAWatchWithNothingToWatchKeepsASlowTimer)
{
    LatXvfb x;
    LatPrivateBus bus;
    if (x.display().isEmpty() || bus.address().isEmpty())
        GTEST_SKIP() << "Xvfb or dbus-daemon is not available";
    const QList<int> slow{LinuxSystemTray::fallbackIntervalMs};
    struct Case
    {
        const char* what;
        std::optional<QByteArray> display;
        bool onBus;
        QList<int> timers;
    };
    const Case cases[] = {
        {"X and a bus", x.display().toLocal8Bit(), true, {}},
        {"X only", x.display().toLocal8Bit(), false, {}},
        {"a bus only", std::nullopt, true, {}},
        {"neither", std::nullopt, false, slow},
        {"an X display that can't be opened, no bus", latAbsentDisplay().toLocal8Bit(), false, slow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinuxSystemTray trays(never, c.onBus ? bus.connection() : noBus(), c.display);
        const auto watch = trays.watch();
        EXPECT_EQ(activeTimerIntervals(*watch), c.timers);
    }
}

TEST(SystemTrayWatch, TheAppStartedBeforeItsTrayDocksItsIconWhenTheTrayComes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        GTEST_SKIP() << "trayer is not installed";
    LatXvfb x;
    LatPrivateBus bus;
    if (x.display().isEmpty() || bus.address().isEmpty())
        GTEST_SKIP() << "Xvfb or dbus-daemon is not available";
    Display* display = XOpenDisplay(x.display().toLocal8Bit().constData());
    ASSERT_NE(display, nullptr);
    const auto closeDisplay = qScopeGuard([&] { XCloseDisplay(display); });

    LatOnboarding::setCompleted(true);
    LatAppProcess app({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
    ASSERT_TRUE(app.started);
    // Without a tray the settings window shows: the app has asked and is waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowsOf(display, app.process.processId()).shown > 0; }, 30000))
        << app.stderrText().toStdString();
    EXPECT_EQ(windowsOf(display, app.process.processId()).embedded, 0);

    QProcess trayer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    trayer.setProcessEnvironment(env);
    trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top")});
    ASSERT_TRUE(trayer.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowsOf(display, app.process.processId()).embedded == 1; }, 30000))
        << app.stderrText().toStdString();
    trayer.terminate();
    trayer.waitForFinished(5000);
}
