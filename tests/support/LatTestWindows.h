#pragma once

#include "Feedback/LatFeedbackWindow.h"
#include "Kit/LatWindowRouter.h"
#include "Onboarding/OnboardingPageArea.h"
#include "Onboarding/OnboardingSegment.h"
#include "Onboarding/OnboardingWindow.h"
#include "SettingsWindow/AboutWindow.h"
#include "SettingsWindow/SettingsWindow.h"

// The router knows the application's windows as LattimoApp::registerWindows() registers them, without
// the menu bar and the update window that the app's start adds around them.
inline void latRegisterAppWindows()
{
    auto& router = LatWindowRouter::shared();
    router.registerWindow(latSettingsWindow());
    router.registerWindow(latOnboardingWindow());
    router.registerWindow(latAboutWindow());
    router.registerWindow(latFeedbackWindow());
}
