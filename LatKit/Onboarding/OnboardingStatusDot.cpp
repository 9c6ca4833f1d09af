/*
 * Gives the kit's status dot the onboarding's pulse. Whether the pulse plays is asked of
 * OnboardingMotion, through pulsePlays, each time it is checked.
 */
#include "Onboarding/OnboardingStatusDot.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatStatusDot.h"
#include "Onboarding/OnboardingMotion.h"

#include <QWidget>

namespace {
bool pulsePlays() { return OnboardingMotion::entrancesPlay(); }
} // namespace

const LatStatusDot::Pulse OnboardingStatusDot::pulse{2.2, 0.7, 1600, QPointF(0, 0), QPointF(0.2, 1), pulsePlays};

OnboardingStatusDot::OnboardingStatusDot(const LatColor& color, bool live, qreal size, QWidget* parent)
    : LatStatusDot(pulse, color, live, size, parent)
{}
