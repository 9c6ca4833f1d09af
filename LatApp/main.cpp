#include "Core/LatInstanceLock.h"
#include "LattimoApp.h"

#include <QApplication>
#include <QByteArray>
#include <QStyleFactory>

#include <X11/Xlib.h>
#include <cstdio>

namespace {

// Qt aborts when its platform can't start; say plainly what is missing instead.
bool displayAvailable(QByteArray& why)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const bool wantsX = platform.startsWith("xcb") || (platform.isEmpty() && wayland.isEmpty());
    const bool wantsWayland = platform.startsWith("wayland") || (platform.isEmpty() && !wayland.isEmpty());
    if (wantsWayland)
        return true;
    if (!wantsX)
        return true;
    if (display.isEmpty()) {
        why = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    Display* dpy = XOpenDisplay(display.constData());
    if (!dpy) {
        why = "can't open the display \"" + display + "\"";
        return false;
    }
    XCloseDisplay(dpy);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray why;
    if (!displayAvailable(why)) {
        std::fprintf(stderr,
                     "Lattimo: %s.\nStart it inside a desktop session, or with scripts/run.sh, which starts a "
                     "virtual display when none is present.\n",
                     why.constData());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Lattimo"));
    QApplication::setApplicationName(QStringLiteral("Lattimo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    LatInstanceLock lock;
    switch (lock.acquire()) {
    case LatInstanceLock::Result::acquired:
        break;
    case LatInstanceLock::Result::heldByOther:
        std::fprintf(stderr, "Lattimo is already running (process %lld); this copy exits.\n",
                     static_cast<long long>(lock.otherPid()));
        return 0;
    case LatInstanceLock::Result::failed:
        std::fprintf(stderr, "Lattimo can't start: %s.\n", qPrintable(lock.errorText()));
        return 1;
    }

    LattimoApp lattimo;
    lattimo.body();
    lattimo.delegate().applicationDidFinishLaunching();
    return app.exec();
}
