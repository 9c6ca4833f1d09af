/*
 * Maps each onboarding page to the title of its progress segment and the label of its Next button,
 * one switch per question.
 */
#include "Onboarding/OnboardingFlow.h"

#include "Core/App/LatOnboarding.h"

QString OnboardingFlow::progressTitle(OnboardingPage page)
{
    switch (page) {
    case OnboardingPage::welcome: return QStringLiteral("Welcome");
    case OnboardingPage::howItWorks: return QStringLiteral("How it works");
    case OnboardingPage::accessibility: return QStringLiteral("Accessibility");
    case OnboardingPage::setupCheck: return QStringLiteral("Mac setup check");
    case OnboardingPage::style: return QStringLiteral("Pick your style");
    case OnboardingPage::shortcuts: return QStringLiteral("Learn 5 shortcuts");
    case OnboardingPage::done: return QStringLiteral("Done");
    }
    // A page outside the listed cases gets an empty title.
    return {};
}

QString OnboardingFlow::nextLabel(OnboardingPage page)
{
    switch (page) {
    case OnboardingPage::welcome: return QStringLiteral("Get started");
    case OnboardingPage::shortcuts: return QStringLiteral("Continue");
    case OnboardingPage::done: return {};
    // Every other page, such as accessibility, setup check and style, reads "Next".
    default: return QStringLiteral("Next");
    }
}
