#include "LattimoApp.h"

#include "Core/Engine/EngineController.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Core/Design/LatFonts.h"
#include "Core/App/LatOnboarding.h"
#include "Core/App/LatPaths.h"
#include "Feedback/LatFeedbackWindow.h"
#include "MenuBar/LatMenuBar.h"
#include "Updates/LatUpdateWindow.h"
#include "Kit/LatWindowRouter.h"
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
