#include "LattimoApp.h"

#include "Base/LatAtomicFile.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatPaths.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Services/LaunchAtLogin.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuBar.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/SettingsWindow.h"
#include "Updates/LatUpdateWindow.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcApp, "lattimo.app")

// A support folder that can't be written (read-only, another owner's, a file in its place)
// doesn't stop the app: it runs on what it can read, and whatever it would save there fails
// quietly. Said once, here, so a start from a launcher or at login leaves a reason in the log.
void reportUnwritableSupportFolder()
{
    const QString dir = LatPaths::appSupportDir();
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0)
        return;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    qCWarning(lcApp).noquote() << QStringLiteral("The support folder %1 can't be written (%2): Lattimo runs on what "
                                                 "it can read there and saves no settings this session.")
                                      .arg(dir, reason);
    LatAtomicFile::noteUnwritableFolder(dir);
}

} // namespace

LattimoApp::LattimoApp() : m_engine(EngineController::shared())
{
    // An accessory application: no main window, and closing the last window doesn't quit.
    QApplication::setQuitOnLastWindowClosed(false);
    LatPaths::ensureDirs();
    reportUnwritableSupportFolder();
    LaunchAtLogin::followProgram(LaunchAtLogin::runsFromBuildTree());
    LatFirstLaunch::run();
    LatConfigWriter::shared().startObserving();
    if (LatOnboarding::isCompleted())
        m_engine.start();
}

void LattimoApp::registerWindows()
{
    latMenuBar(m_engine)->setParent(&m_appDelegate);
    auto& router = LatWindowRouter::shared();
    router.registerWindow(latSettingsWindow());
    router.registerWindow(latOnboardingWindow());
    router.registerWindow(latAboutWindow());
    router.registerWindow(latFeedbackWindow());
    // The update framework's own window; it opens only when a check has something to say.
    LatUpdateWindow::install();
}

void LattimoApp::showFromAnotherStart() { LatWindowRouter::shared().open(LatOnboarding::entryWindow()); }
