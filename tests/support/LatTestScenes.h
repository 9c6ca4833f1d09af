#pragma once

#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingWindow.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/SettingsWindow.h"

// The router knows the application's windows as LattimoApp::body() registers them, without
// the menu bar and the update window that the app's start adds around them.
inline void latRegisterAppScenes()
{
    auto& router = LatWindowRouter::shared();
    router.registerScene(latSettingsWindow());
    router.registerScene(latOnboardingWindow());
    router.registerScene(latAboutWindow());
    router.registerScene(latFeedbackWindow());
}
