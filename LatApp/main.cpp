#include "Core/App/LatInstanceLock.h"
#include "LattimoApp.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStyleFactory>

#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Qt's Wayland platform plugin, where Qt looks for platform plugins.
bool hasWaylandPlugin()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& entry : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders.append(entry + QStringLiteral("/platforms"));
    const QString platformPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPath.isEmpty())
        folders.append(platformPath);
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// A compositor listens on WAYLAND_DISPLAY: an absolute path, or a name in XDG_RUNTIME_DIR.
// Connecting (and closing at once) also tells a socket left behind by a compositor that
// has gone.
bool waylandSocketAnswers(const QByteArray& name)
{
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const bool answers = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return answers;
}

bool xDisplayOpens(const QByteArray& display)
{
    Display* dpy = XOpenDisplay(display.constData());
    if (!dpy)
        return false;
    XCloseDisplay(dpy);
    return true;
}

// Qt aborts when its platform can't start; say plainly what is missing instead. When Qt
// would take Wayland but can't use it (no Wayland plugin, or no compositor behind
// WAYLAND_DISPLAY), the X display is used if there is one.
bool displayAvailable(QByteArray& why)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const bool wantsWayland = platform.startsWith("wayland") || (platform.isEmpty() && !wayland.isEmpty());
    const bool wantsX = platform.startsWith("xcb") || (platform.isEmpty() && wayland.isEmpty());
    if (wantsWayland) {
        QByteArray waylandMissing;
        if (!hasWaylandPlugin())
            waylandMissing = "Qt has no Wayland platform plugin here";
        else if (wayland.isEmpty() || !waylandSocketAnswers(wayland))
            waylandMissing = "no Wayland compositor answers at \"" + wayland + "\"";
        if (waylandMissing.isEmpty())
            return true;
        if (display.isEmpty()) {
            why = "no display: " + waylandMissing + " and DISPLAY is not set";
            return false;
        }
        if (!xDisplayOpens(display)) {
            why = "no display: " + waylandMissing + " and the display \"" + display + "\" can't be opened";
            return false;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (!wantsX)
        return true;
    if (display.isEmpty()) {
        why = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    if (!xDisplayOpens(display)) {
        why = "can't open the display \"" + display + "\"";
        return false;
    }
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
    case LatInstanceLock::Result::acquired: break;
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
