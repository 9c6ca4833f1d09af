#pragma once

#include "Core/App/LatOnboarding.h"

// What the flow shows of each page: the title of its progress segment and the label of its
// Next button (empty on the last page, which has none).
namespace OnboardingFlow {
QString progressTitle(OnboardingPage page);
QString nextLabel(OnboardingPage page);
} // namespace OnboardingFlow
