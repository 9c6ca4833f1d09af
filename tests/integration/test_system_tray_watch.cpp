// The tray watch on a real X server and a private bus: a tray manager taking the tray
// selection or its owner going, and the status-notifier watcher coming, taking a host or
// going, each reach the watch; only a watch with nothing to watch keeps a timer. And the real
// app, started before its tray, docks its icon once a tray comes. The tray's panel: the colours
// a tray manager says, followed as they change and as managers come and go; the panel's colour
// seen behind the icon's window; and the real app's icon in trayer, inked for the panel.
#include "Core/App/LatOnboarding.h"
#include "Platform/linux/LinuxSystemTray.h"
#include "Platform/linux/LinuxTrayPanel.h"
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
#include <X11/Xutil.h>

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

    // Takes the selection and says so to the root's listeners, as the tray spec has it.
    void take(const char* selection = "_NET_SYSTEM_TRAY_S0")
    {
        const Window root = DefaultRootWindow(m_display);
        m_window = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom atom = XInternAtom(m_display, selection, False);
        XSetSelectionOwner(m_display, atom, m_window, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = root;
        manager.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = long(atom);
        manager.xclient.data.l[2] = long(m_window);
        XSendEvent(m_display, root, False, StructureNotifyMask, &manager);
        XSync(m_display, False);
    }
    // The icon colours the tray says: foreground, error, warning, success, 16 bits a channel.
    void sayColors(const QColor& foreground)
    {
        unsigned long values[12] = {};
        const QRgba64 rgb = foreground.rgba64();
        values[0] = rgb.red();
        values[1] = rgb.green();
        values[2] = rgb.blue();
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_SYSTEM_TRAY_COLORS", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values), 12);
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
    Window lastEmbedded = 0;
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
                if (parent != root)
                    found.lastEmbedded = window;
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

Window embeddedWindowOf(Display* display, qint64 pid) { return windowsOf(display, pid).lastEmbedded; }

// Where `window` is on the screen; empty when it is gone.
QRect rootGeometry(Display* display, Window window)
{
    const auto previous = XSetErrorHandler(&ignoreXError);
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    const bool ok = XGetWindowAttributes(display, window, &attributes)
                    && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok ? QRect(x, y, attributes.width, attributes.height) : QRect();
}

// The on-screen pixel in `area` that differs most from its top-left corner, which the
// picture never reaches: the ink.
QColor mostDistinctPixel(Display* display, const QRect& area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    const QColor corner = QColor::fromRgb(QRgb(XGetPixel(image, 0, 0)));
    QColor best = corner;
    int distance = -1;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor here = QColor::fromRgb(QRgb(XGetPixel(image, x, y)));
            const int d = std::abs(here.red() - corner.red()) + std::abs(here.green() - corner.green())
                          + std::abs(here.blue() - corner.blue());
            if (d > distance) {
                distance = d;
                best = here;
            }
        }
    XDestroyImage(image);
    return best;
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
    const QList<int> slow{int(LinuxSystemTray::fallbackInterval.count())};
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

TEST(TrayPanel, TheColoursATraySaysAreFollowedAsTheyChangeAndAsManagersComeAndGo)
{
    LatXvfb x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    const QByteArray display = x.display().toLocal8Bit();
    TrayManager manager(display);
    TrayManager next(display);
    ASSERT_TRUE(manager.isOpen() && next.isOpen());
    // Said before the panel is followed: read at the start.
    manager.take();
    manager.sayColors(QColor(0xDADADA));

    LinuxTrayPanel panel(display);
    const auto foregroundIs = [&](std::optional<QColor> color) {
        return QTest::qWaitFor([&] { return panel.colors().foreground == color; }, 10000);
    };
    EXPECT_TRUE(foregroundIs(QColor(0xDADADA)));
    manager.sayColors(QColor(0x202020));
    EXPECT_TRUE(foregroundIs(QColor(0x202020)));
    // Another manager takes over, saying nothing, then says its colours.
    next.take();
    EXPECT_TRUE(foregroundIs(std::nullopt));
    next.sayColors(QColor(0x3465A4));
    EXPECT_TRUE(foregroundIs(QColor(0x3465A4)));
    // Its predecessor's word is no longer heard: the one change is the manager going.
    QSignalSpy changes(&panel, &LatTrayPanel::changed);
    manager.sayColors(QColor(0x101010));
    next.destroyWindow();
    EXPECT_TRUE(foregroundIs(std::nullopt));
    EXPECT_EQ(changes.size(), 1);
}

namespace {

// Windows drawn with the server's own means: a panel filled with a colour, with the icon's
// window in it showing the panel through (a parent-relative background), as a tray without an
// alpha channel places an icon.
struct PanelScene
{
    explicit PanelScene(const QByteArray& name) : display(XOpenDisplay(name.constData())) {}
    ~PanelScene()
    {
        if (display)
            XCloseDisplay(display);
    }

    Window panel(QRgb color, int x)
    {
        const Window window
            = XCreateSimpleWindow(display, DefaultRootWindow(display), x, 0, 200, 30, 0, 0, color & 0xffffff);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }
    Window icon(Window panel)
    {
        const Window window = XCreateSimpleWindow(display, panel, 20, 4, 40, 22, 0, 0, 0);
        XSetWindowBackgroundPixmap(display, window, ParentRelative);
        XMapWindow(display, window);
        XSync(display, False);
        return window;
    }
    // The picture's ink across the window's middle rows, where the panel isn't seen.
    void ink(Window icon, QRgb color)
    {
        GC gc = XCreateGC(display, icon, 0, nullptr);
        XSetForeground(display, gc, color & 0xffffff);
        XFillRectangle(display, icon, gc, 2, 2, 36, 18);
        XFreeGC(display, gc);
        XSync(display, False);
    }
    void recolor(Window panel, Window icon, QRgb color)
    {
        XSetWindowBackground(display, panel, color & 0xffffff);
        XClearWindow(display, panel);
        XClearWindow(display, icon);
        XSync(display, False);
    }

    Display* display;
};

} // namespace

TEST(TrayPanel, ThePanelIsSeenBehindTheIconsWindowWhenItIsPlacedAndWhenAskedAgain)
{
    LatXvfb x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    const QByteArray display = x.display().toLocal8Bit();
    PanelScene scene(display);
    ASSERT_NE(scene.display, nullptr);
    const Window dark = scene.panel(0x2A2826, 0);
    const Window icon = scene.icon(dark);
    scene.ink(icon, 0xF5F4F2);

    LinuxTrayPanel panel(display);
    const auto backgroundIs = [&](QRgb color) {
        return QTest::qWaitFor([&] { return panel.colors().background == QColor(color); }, 10000);
    };
    EXPECT_EQ(panel.colors().background, std::nullopt);
    panel.setIconWindowId(quint32(icon));
    EXPECT_TRUE(backgroundIs(0x2A2826)) << "not the ink";

    // The panel changes without a word (it follows the desktop): seen when asked again.
    scene.recolor(dark, icon, 0xEDEDED);
    scene.ink(icon, 0x141413);
    panel.lookAgain();
    EXPECT_TRUE(backgroundIs(0xEDEDED));

    // Placed in another panel, as when another tray takes the icon in: seen there unasked.
    const Window grey = scene.panel(0x808080, 300);
    XReparentWindow(scene.display, icon, grey, 20, 4);
    XSync(scene.display, False);
    EXPECT_TRUE(backgroundIs(0x808080));
}

TEST(TrayPanel, TheAppsIconInTrayerTakesTheInkThatStandsOutOnThePanelInASlotAsWideAsItNeeds)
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

    QProcess trayer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    trayer.setProcessEnvironment(env);
    trayer.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "left", "--widthtype", "request", "--height", "26"});
    ASSERT_TRUE(trayer.waitForStarted(10000));
    const auto endTrayer = qScopeGuard([&] {
        trayer.terminate();
        trayer.waitForFinished(5000);
    });
    // The panel's colour as trayer draws it (its theme's), on the black root.
    QColor panel;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel = mostDistinctPixel(display, QRect(0, 0, 1, 1));
            return panel.isValid() && panel != QColor(Qt::black);
        },
        10000));
    const bool lightPanel = panel.lightness() > 128;

    // The desktop says the opposite of what the panel needs, so only the panel can be right.
    LatOnboarding::setCompleted(true);
    LatAppProcess app({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.display(), "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
                       QStringLiteral("LAT_SYSTEM_APPEARANCE=") + (lightPanel ? "dark" : "light")});
    ASSERT_TRUE(app.started);
    const qint64 pid = app.process.processId();

    // The icon's window and what it shows on the screen, once it is wider than high and its ink
    // is the one expected: the pixels that stand out most from the corner's.
    QRect slot;
    QColor ink;
    const auto settled = [&] {
        const Window window = embeddedWindowOf(display, pid);
        if (!window)
            return false;
        slot = rootGeometry(display, window);
        if (slot.width() <= slot.height())
            return false;
        ink = mostDistinctPixel(display, slot);
        return lightPanel ? ink.lightness() < 60 : ink.lightness() > 200;
    };
    EXPECT_TRUE(QTest::qWaitFor(settled, 30000)) << "panel " << panel.name().toStdString() << ", slot " << slot.width()
                                                 << "x" << slot.height() << ", ink " << ink.name().toStdString() << "\n"
                                                 << app.stderrText().toStdString();
}
