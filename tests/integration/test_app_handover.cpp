// A second start of the real lattimo on a desktop without a tray (a virtual display and a
// private session bus, neither with a tray host): it hands over to the running copy, which
// shows its window again, and exits 0.
#include "Core/App/LatInstanceLock.h"
#include "Core/App/LatOnboarding.h"
#include "support/LatProcess.h"
#include "support/LatTestEnv.h"
#include "support/LatTestServers.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

// After Qt: Xlib's macros would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kOnboarding = QStringLiteral("Welcome to Lattimo");

// The test's own look at the display: which top-level windows are shown, by title, and the
// window manager's close button (there is no window manager: the root's children are the
// top-level windows).
class XLook
{
public:
    explicit XLook(const QString& display) : m_dpy(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        // A window can go between the listing and the question about it: that answer is an
        // error, which would end the test process; the window is simply skipped.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XLook()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool isOpen() const { return m_dpy; }

    QStringList shown() const
    {
        QStringList titles;
        for (Window w : topLevels()) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_dpy, w, &attributes) && attributes.map_state == IsViewable)
                titles << title(w);
        }
        return titles;
    }

    // Closes the shown window of that title as a window manager's close button does.
    void close(const QString& wanted) const
    {
        for (Window w : topLevels()) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_dpy, w, &attributes) || attributes.map_state != IsViewable
                || title(w) != wanted)
                continue;
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = w;
            event.xclient.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(XInternAtom(m_dpy, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_dpy, w, False, NoEventMask, &event);
        }
        XFlush(m_dpy);
    }

private:
    QList<Window> topLevels() const
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        QList<Window> list;
        if (XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i)
                list << children[i];
            XFree(children);
        }
        return list;
    }

    QString title(Window w) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        QString text;
        if (XGetWindowProperty(m_dpy, w, XInternAtom(m_dpy, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(m_dpy, "UTF8_STRING", False), &type, &format, &items, &after, &data)
                == Success
            && data) {
            text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
            XFree(data);
        }
        // Qt may add the application's name after a dash.
        return text.section(QStringLiteral(" \u2014 "), 0, 0);
    }

    Display* m_dpy;
};

// A desktop without a tray: a display and a session bus of the test's own.
struct TraylessDesktop
{
    LatXvfb x;
    LatPrivateBus bus;

    bool isUp() const { return !x.display().isEmpty() && !bus.address().isEmpty(); }
    QStringList env() const
    {
        return {QStringLiteral("QT_QPA_PLATFORM=xcb"), "DISPLAY=" + x.display(),
                "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), QStringLiteral("WAYLAND_DISPLAY")};
    }
};

// A second start in the same surroundings: it ends by itself, with status 0, saying so.
void startSecondCopy(const QStringList& env)
{
    QProcess second;
    LatProcess::startApp(second, env);
    ASSERT_TRUE(second.waitForFinished(30000));
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("already running")) << said.toStdString();
    EXPECT_TRUE(said.contains("its window is shown")) << said.toStdString();
}

} // namespace

TEST(AppHandOver, ASecondStartShowsTheRunningCopysWindowAgainAndExitsZero)
{
    TraylessDesktop desktop;
    if (!desktop.isUp())
        GTEST_SKIP() << "Xvfb or dbus-daemon is not available";
    XLook look(desktop.x.display());
    ASSERT_TRUE(look.isOpen());

    struct Case
    {
        bool onboarded;
        QStringList atLaunch; // without a tray
        QString shownAgain;
    };
    const Case cases[] = {
        {true, {kSettings}, kSettings},
        // The onboarding while it isn't completed; the settings window stays shut.
        {false, {kOnboarding}, kOnboarding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onboarded ? "onboarded" : "onboarding");
        LatTestEnv::isolateHome();
        LatOnboarding::setCompleted(c.onboarded);
        LatAppProcess first(desktop.env());
        ASSERT_TRUE(first.started);
        // No tray: the launch opens its windows so the app can be reached.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QStringList shown = look.shown();
                return std::all_of(c.atLaunch.begin(), c.atLaunch.end(),
                                   [&](const QString& t) { return shown.contains(t); })
                       || first.process.state() != QProcess::Running;
            },
            30000))
            << look.shown().join(", ").toStdString();
        ASSERT_EQ(first.process.state(), QProcess::Running) << first.stderrText().toStdString();

        // Closed, the app runs on unseen, unreachable but for a second start.
        for (const QString& title : c.atLaunch)
            look.close(title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return look.shown().isEmpty(); }, 15000))
            << look.shown().join(", ").toStdString();

        startSecondCopy(desktop.env());
        EXPECT_TRUE(QTest::qWaitFor([&] { return look.shown().contains(c.shownAgain); }, 15000))
            << look.shown().join(", ").toStdString();
        EXPECT_EQ(look.shown(), QStringList{c.shownAgain});
        EXPECT_EQ(first.process.state(), QProcess::Running);

        // Shown already, a further start brings it forward again; nothing else opens.
        startSecondCopy(desktop.env());
        EXPECT_EQ(look.shown(), QStringList{c.shownAgain});
        EXPECT_EQ(first.process.state(), QProcess::Running);

        LatProcess::sendSignal(first.process, SIGTERM);
        ASSERT_TRUE(first.process.waitForFinished(15000));
        EXPECT_EQ(first.process.exitCode(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return look.shown().isEmpty(); }, 15000));
    }
}

TEST(AppHandOver, WithoutARunningCopyAStartRunsEvenOverWhatAKilledCopyLeft)
{
    TraylessDesktop desktop;
    if (!desktop.isUp())
        GTEST_SKIP() << "Xvfb or dbus-daemon is not available";
    XLook look(desktop.x.display());
    ASSERT_TRUE(look.isOpen());
    LatOnboarding::setCompleted(true);

    // Killed outright, a copy leaves its socket (and lock file) behind.
    {
        LatAppProcess killed(desktop.env());
        ASSERT_TRUE(killed.started);
        ASSERT_TRUE(QTest::qWaitFor([] { return QFileInfo::exists(LatInstanceLock::socketPath()); }, 30000))
            << killed.stderrText().toStdString();
        LatProcess::sendSignal(killed.process, SIGKILL);
        ASSERT_TRUE(killed.process.waitForFinished(15000));
    }
    ASSERT_TRUE(QFileInfo::exists(LatInstanceLock::socketPath()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return look.shown().isEmpty(); }, 15000));

    // The next start is the first: it runs and shows its window as a launch without a tray does.
    LatAppProcess next(desktop.env());
    ASSERT_TRUE(next.started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return look.shown().contains(kSettings); }, 30000))
        << next.stderrText().toStdString();
    EXPECT_EQ(next.process.state(), QProcess::Running);
    EXPECT_FALSE(next.stderrText().contains("already running")) << next.stderrText().toStdString();

    // And it is the one a later start reaches.
    look.close(kSettings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return look.shown().isEmpty(); }, 15000));
    startSecondCopy(desktop.env());
    EXPECT_TRUE(QTest::qWaitFor([&] { return look.shown().contains(kSettings); }, 15000));
}
