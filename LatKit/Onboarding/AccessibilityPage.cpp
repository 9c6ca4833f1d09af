// Stand-in until the page is built: its header alone.
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingText.h"

#include <QVBoxLayout>

QWidget* latAccessibilityOnboardingPage(OnboardingGrantBinding, std::function<void()>)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OnboardingHeader(OnboardingPage::accessibility,
                                           onboardingEyebrow(OnboardingPage::accessibility), std::nullopt, 32));
    layout->addStretch();
    return page;
}
