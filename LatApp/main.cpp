#include "Base/LatAtomicFile.h"
#include "Core/App/LatInstanceLock.h"
#include "Core/App/LatTranslations.h"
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
#include <optional>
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
// WAYLAND_DISPLAY), the X display is used if there is one. An X display that is named is not
// opened here: connecting costs every start a round of the X handshake, so a display that
// turns out not to open is told by Qt's own failure (see QtStartWatch).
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
    return true;
}

void explainAndExit(const QByteArray& why)
{
    std::fprintf(stderr,
                 "Lattimo: %s.\nStart it inside a desktop session, or with scripts/run.sh, which starts a "
                 "virtual display when none is present.\n",
                 why.constData());
    std::fflush(stderr);
    ::_exit(1);
}

// While the application is made: Qt's platform plugin ends the process with a fatal message
// when it can't connect to the display; that becomes our explanation and status 1 instead of
// an abort. Its warning that it could not connect says which failure it is. What Qt says
// meanwhile is held back and passed on once the application stands, so the explanation comes
// alone.
class QtStartWatch
{
public:
    QtStartWatch() { s_previous = qInstallMessageHandler(&QtStartWatch::handle); }
    ~QtStartWatch()
    {
        qInstallMessageHandler(s_previous);
        passHeld();
    }

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString message;
    };

    static void pass(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_previous)
            s_previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    static void passHeld()
    {
        for (const Held& held : std::as_const(s_held)) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
            pass(held.type, context, held.message);
        }
        s_held.clear();
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("could not connect to display")))
            s_connectFailed = true;
        if (type == QtFatalMsg) {
            if (s_connectFailed)
                explainAndExit("can't open the display \"" + qgetenv("DISPLAY") + "\"");
            passHeld();
            pass(type, context, message);
            return;
        }
        s_held.append({type, QByteArray(context.category), message});
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline bool s_connectFailed = false;
    static inline QList<Held> s_held;
};

} // namespace

int main(int argc, char** argv)
{
    // Before anything is written: a file-size limit fails a write, it doesn't end the app.
    LatAtomicFile::catchFileSizeLimit();
    QByteArray why;
    if (!displayAvailable(why))
        explainAndExit(why);

    std::optional<QtStartWatch> watch(std::in_place);
    QApplication app(argc, argv);
    watch.reset();
    QApplication::setOrganizationName(QStringLiteral("Lattimo"));
    QApplication::setApplicationName(QStringLiteral("Lattimo"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    LatInstanceLock lock;
    const LatInstanceLock::Result locked = lock.acquire();
    // Said whatever comes next: a folder passed over may be why this copy doesn't run, or why
    // a copy started elsewhere isn't found.
    for (const QString& untrusted : lock.untrusted())
        std::fprintf(stderr, "Lattimo: %s.\n", qPrintable(untrusted));
    switch (locked) {
    case LatInstanceLock::Result::acquired: break;
    case LatInstanceLock::Result::heldByOther:
        // Hands over: the running copy shows its window, which may be the only way to reach it
        // on a desktop without a tray.
        if (lock.handOver())
            std::fprintf(stderr,
                         "Lattimo is already running (process %lld); its window is shown and this copy exits.\n",
                         static_cast<long long>(lock.otherPid()));
        else
            std::fprintf(stderr,
                         "Lattimo is already running (process %lld) but can't be asked to show itself (%s); "
                         "this copy exits.\n",
                         static_cast<long long>(lock.otherPid()), qPrintable(lock.errorText()));
        return 0;
    case LatInstanceLock::Result::failed:
        std::fprintf(stderr, "Lattimo can't start: %s.\n", qPrintable(lock.errorText()));
        return 1;
    }
    // Later starts are taken from the event loop, by then the application below stands.
    LattimoApp* running = nullptr;
    if (!lock.listen([&running] {
            if (running)
                running->showFromAnotherStart();
        }))
        std::fprintf(stderr, "Lattimo: a second start can't reach this copy: %s.\n", qPrintable(lock.errorText()));

    // Before any window is built: the shortcut catalogue is translated once, when first built.
    LatTranslations::install(QLocale::system());

    LattimoApp lattimo;
    running = &lattimo;
    lattimo.registerWindows();
    lattimo.delegate().start();
    return app.exec();
}
