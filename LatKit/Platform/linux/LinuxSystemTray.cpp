#include "Platform/linux/LinuxSystemTray.h"

#include "Platform/linux/LinuxTrayPanel.h"

#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>

// After Qt: Xlib's macros (None, Bool, Status …) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kHostRegistered = QStringLiteral("StatusNotifierHostRegistered");

// The owner of the XEmbed tray selection of the display's default screen (the screen whose
// selection Qt asks about), followed through XFixes: the server says when a client takes the
// selection, and when its owner's window or connection goes. The connection is read by the
// event loop of this thread only when the server has sent something, so while nothing changes
// nothing wakes up.
class TraySelectionWatch
{
public:
    explicit TraySelectionWatch(std::function<void()> changed) : m_changed(std::move(changed)) {}

    ~TraySelectionWatch()
    {
        m_notifier.reset();
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool open(const QByteArray& displayName)
    {
        m_display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
        if (!m_display)
            return false;
        ::fcntl(ConnectionNumber(m_display), F_SETFD, FD_CLOEXEC);
        int errorBase = 0;
        int major = 5;
        int minor = 0;
        if (!XFixesQueryExtension(m_display, &m_eventBase, &errorBase)
            || !XFixesQueryVersion(m_display, &major, &minor))
            return false;
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(m_display));
        const Atom selection = XInternAtom(m_display, name.constData(), False);
        XFixesSelectSelectionInput(m_display, DefaultRootWindow(m_display), selection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                       | XFixesSelectionClientCloseNotifyMask);
        XSync(m_display, False);
        m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { read(); });
        // Whatever Xlib took in while setting up would not wake the notifier. A change that
        // came meanwhile is the owner's to find by asking once the watch is up.
        drain();
        return true;
    }

private:
    // Takes in everything the server has sent; true when the selection changed hands.
    bool drain()
    {
        bool changed = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_eventBase + XFixesSelectionNotify)
                changed = true;
        }
        return changed;
    }

    // The owner is told last: it may end the watch.
    void read()
    {
        if (drain())
            m_changed();
    }

    std::function<void()> m_changed;
    Display* m_display = nullptr;
    int m_eventBase = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

class LinuxSystemTrayWatch final : public LatSystemTrayWatch
{
public:
    LinuxSystemTrayWatch(const QDBusConnection& bus, const std::optional<QByteArray>& xDisplay) : m_bus(bus)
    {
        bool watching = false;
        if (xDisplay) {
            auto x = std::make_unique<TraySelectionWatch>([this] { emit mayHaveChanged(); });
            if (x->open(*xDisplay)) {
                m_x = std::move(x);
                watching = true;
            }
        }
        if (m_bus.isConnected()) {
            // The watcher coming, going or changing hands, and a host registering with it.
            auto* names
                = new QDBusServiceWatcher(kWatcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
            connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this, &LatSystemTrayWatch::mayHaveChanged);
            m_hostSignal = m_bus.connect(kWatcherService, kWatcherPath, kWatcherService, kHostRegistered, this,
                                         SIGNAL(mayHaveChanged()));
            watching = true;
        }
        if (!watching) {
            auto* timer = new QTimer(this);
            timer->setInterval(LinuxSystemTray::fallbackInterval);
            connect(timer, &QTimer::timeout, this, &LatSystemTrayWatch::mayHaveChanged);
            timer->start();
        }
    }

    ~LinuxSystemTrayWatch() override
    {
        if (m_hostSignal)
            m_bus.disconnect(kWatcherService, kWatcherPath, kWatcherService, kHostRegistered, this,
                             SIGNAL(mayHaveChanged()));
    }

private:
    QDBusConnection m_bus;
    bool m_hostSignal = false;
    std::unique_ptr<TraySelectionWatch> m_x;
};

} // namespace

LinuxSystemTray::LinuxSystemTray(Probe probe, const QDBusConnection& bus, std::optional<QByteArray> xDisplay)
    : m_probe(std::move(probe)), m_bus(bus), m_xDisplay(std::move(xDisplay))
{}

bool LinuxSystemTray::isAvailable() const { return m_probe(); }

std::unique_ptr<LatSystemTrayWatch> LinuxSystemTray::watch()
{
    return std::make_unique<LinuxSystemTrayWatch>(m_bus, m_xDisplay);
}

std::unique_ptr<LatTrayPanel> LinuxSystemTray::panel() { return std::make_unique<LinuxTrayPanel>(m_xDisplay); }

std::optional<QByteArray> LinuxSystemTray::qtXDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    QByteArray name;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (Display* display = x11->display())
            name = DisplayString(display);
    }
    return name;
}
