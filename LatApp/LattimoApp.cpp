#include "LattimoApp.h"

#include "Core/EngineController.h"
#include "Core/LatAppearance.h"
#include "Core/LatConfigGenerator.h"
#include "Core/LatFirstLaunch.h"
#include "Core/LatFonts.h"
#include "Core/LatOnboarding.h"
#include "Core/LatPaths.h"
#include "LatFeedbackWindow.h"
#include "LatMenuBar.h"
#include "LatUpdateWindow.h"
#include "LatWindowRouter.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/AboutWindow.h"
#include "Settings/SettingsWindow.h"

#include <QApplication>

LattimoApp::LattimoApp()
    : engine(EngineController::shared())
{
    // An accessory application: no main window, and closing the last window doesn't quit.
    QApplication::setQuitOnLastWindowClosed(appDelegate.applicationShouldTerminateAfterLastWindowClosed());
    LatPaths::ensureDirs();
    LatFonts::registerFonts();
    LatFirstLaunch::run();
    LatConfigGenerator::startObserving();
    if (LatOnboarding::isCompleted())
        engine.start();
}

void LattimoApp::body()
{
    latMenuBar(engine)->setParent(&appDelegate);
    auto& router = LatWindowRouter::shared();
    router.registerScene(latSettingsWindow());
    router.registerScene(latOnboardingWindow());
    router.registerScene(latAboutWindow());
    router.registerScene(latFeedbackWindow());
    // The update framework's own window; it opens only when a check has something to say.
    LatUpdateWindow::install();
}
