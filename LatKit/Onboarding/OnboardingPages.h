#pragma once

#include <QWidget>
#include <functional>

// The factories of the seven onboarding pages, one per page file, in flow order. Each call
// builds a fresh page: its entrances, tickers and state start over.

QWidget* latWelcomeOnboardingPage();
QWidget* latHowItWorksOnboardingPage();

// The accessibility page keeps the flow's granted flag equal to the permission it sees while
// shown (`setGranted`), and calls `onGrantedWhileVisible` 1.6 s after it saw a new grant.
struct OnboardingGrantBinding
{
    std::function<bool()> get;
    std::function<void(bool)> set;
};
QWidget* latAccessibilityOnboardingPage(OnboardingGrantBinding granted, std::function<void()> onGrantedWhileVisible);

QWidget* latSetupCheckOnboardingPage();
QWidget* latStyleOnboardingPage();
// `onSkip` leaves the practice for the last page.
QWidget* latShortcutsOnboardingPage(std::function<void()> onSkip);
// `onStart` finishes the onboarding ("Start tiling").
QWidget* latDoneOnboardingPage(std::function<void()> onStart);
