#include "LatAppDelegate.h"

#include "Base/LatFileWriter.h"
#include "Core/App/LatApplication.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Engine/EngineController.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Settings/LatSettingsStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Self-pipe: the signal handler only writes the signal number; the event loop does the rest.
int signalPipe[2] = {-1, -1};

extern "C" void onSignal(int signo)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] auto n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

LatAppDelegate::LatAppDelegate() : m_updater(LatUpdater::shared())
{
    // Installed here rather than when launching has finished: the engine may start during
    // start-up, and a signal from then on must still stop it before the process ends.
    installSignalHandlers();
    LatApplication::setQuitHandler([this] { return prepareToQuit(); });
    // However the event loop ends, no queued write of the settings is lost.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [] { LatFileWriter::shared().flush(); });
}

LatAppDelegate::~LatAppDelegate() { LatApplication::setQuitHandler({}); }

void LatAppDelegate::installSignalHandlers()
{
    // The pipe and the handlers are the process's, made once; the notifier is this delegate's,
    // so a delegate made after an earlier one was gone (tests build several) still hears them.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* source = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(source, &QSocketNotifier::activated, this, &LatAppDelegate::handleSignal);
    m_signalSources.append(source);
    for (int signo : {SIGTERM, SIGINT}) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signo, &action, nullptr);
    }
}

void LatAppDelegate::handleSignal()
{
    unsigned char byte = 0;
    bool received = false;
    while (::read(signalPipe[0], &byte, 1) == 1)
        received = true;
    if (!received)
        return;
    EngineController::shared().stopForTermination();
    // The last change the user made lands before the process ends.
    LatFileWriter::shared().flush();
    QCoreApplication::exit(0);
}

void LatAppDelegate::start()
{
    // The signal handlers are already in place (the constructor installed them).
    // What can wait until the status item is on screen waits: the first set-up check walks the
    // processes and reads the desktop entries, and registering the bundled fonts starts the
    // font database. Both are done long before anyone can open a window.
    QTimer::singleShot(afterLaunchDelay, this, [] {
        LatFonts::registerFonts();
        LatSetupChecker::shared().start();
    });
    LatAppearance::apply(LatSettingsStore::shared().settings().appearance());
    m_appearanceObserver = connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this,
                                   [] { LatAppearance::apply(LatSettingsStore::shared().settings().appearance()); });
}

bool LatAppDelegate::prepareToQuit()
{
    EngineController::shared().stopForTermination();
    // Settings written in the background land before the application quits.
    LatFileWriter::shared().flush();
    return true;
}
