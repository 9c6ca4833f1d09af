/*
 * Holds the onboarding's motions as function-local statics, built once on first use, and a
 * file-wide still switch that every caller of isStatic shares; entrancesPlay combines it with the
 * desktop setting.
 */
#include "Onboarding/OnboardingMotion.h"

#include "Core/Design/LatTheme.h"
#include "Platform/ReduceMotion.h"

namespace {
bool stillSwitch = false;
} // namespace

const LatMotion& OnboardingMotion::entrance()
{
    static const LatMotion motion = LatTheme::ease().withDuration(900);
    return motion;
}

const LatMotion& OnboardingMotion::checkmark()
{
    static const LatMotion motion = LatTheme::ease().withDuration(800);
    return motion;
}

const LatMotion& OnboardingMotion::pageSlide()
{
    static const LatMotion motion = LatTheme::ease().withDuration(450);
    return motion;
}

const LatMotion& OnboardingMotion::reducedPageFade()
{
    // Not derived from ease(): its own in-out quadratic curve over 200 ms.
    static const LatMotion motion{QEasingCurve(QEasingCurve::InOutQuad), 200};
    return motion;
}

const LatMotion& OnboardingMotion::demo() { return latSpring<600, 850>(); }

bool OnboardingMotion::isStatic() { return stillSwitch; }

void OnboardingMotion::setStatic(bool still) { stillSwitch = still; }

bool OnboardingMotion::reduceMotion() { return LatReduceMotionService::shared().isOn(); }

bool OnboardingMotion::entrancesPlay() { return !isStatic() && !reduceMotion(); }
