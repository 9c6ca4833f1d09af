// Stand-in until the page is built: its header alone.
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingText.h"

#include <QVBoxLayout>

QWidget* latWelcomeOnboardingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new OnboardingHeader(OnboardingPage::welcome, onboardingEyebrow(OnboardingPage::welcome), std::nullopt, 32));
    layout->addStretch();
    return page;
}
