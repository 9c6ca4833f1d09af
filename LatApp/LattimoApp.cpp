#include "LattimoApp.h"

#include "Core/App/LatOnboarding.h"
#include "Core/App/LatPaths.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Engine/EngineController.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Engine/LatFirstLaunch.h"
#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuBar.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/AboutWindow.h"
#include "Settings/SettingsWindow.h"
#include "Updates/LatUpdateWindow.h"

#include <QApplication>

LattimoApp::LattimoApp() : m_engine(EngineController::shared())
{
    // An accessory application: no main window, and closing the last window doesn't quit.
    QApplication::setQuitOnLastWindowClosed(m_appDelegate.applicationShouldTerminateAfterLastWindowClosed());
    LatPaths::ensureDirs();
    LatFirstLaunch::run();
    LatConfigGenerator::startObserving();
    if (LatOnboarding::isCompleted())
        m_engine.start();
}

void LattimoApp::body()
{
    latMenuBar(m_engine)->setParent(&m_appDelegate);
    auto& router = LatWindowRouter::shared();
    router.registerScene(latSettingsWindow());
    router.registerScene(latOnboardingWindow());
    router.registerScene(latAboutWindow());
    router.registerScene(latFeedbackWindow());
    // The update framework's own window; it opens only when a check has something to say.
    LatUpdateWindow::install();
}
