/*
 * Applies a motion's curve and duration to an animation, dropping the duration to zero when reduce
 * motion is honoured and on, and evaluates the damped-spring step response that latSpring() wraps
 * as an easing curve.
 */
#include "Core/Design/LatMotion.h"

#include "Platform/ReduceMotion.h"

#include <QVariantAnimation>
#include <cmath>
#include <numbers>

void LatMotion::applyTo(QVariantAnimation& animation, ReduceMotion reduce) const
{
    animation.setEasingCurve(curve);
    const bool still = reduce == ReduceMotion::honour && LatReduceMotionService::shared().isOn();
    animation.setDuration(still ? 0 : durationMs);
}

double LatSpringDetail::settle(double response, double damping)
{
    // Time until the swing's envelope, scaled by omega0/omegaD, drops to a thousandth; e.g.
    // response 0.45, damping 0.9 gives about 0.616 s.
    const double omega0 = 2 * std::numbers::pi / response;
    const double decay = damping * omega0;
    const double omegaD = omega0 * std::sqrt(1 - damping * damping);
    return std::log(omega0 / omegaD / 0.001) / decay;
}

qreal LatSpringDetail::at(double response, double damping, qreal progress)
{
    // Ends exactly on 1 instead of the last sub-thousandth swing.
    if (progress >= 1)
        return 1;
    const double omega0 = 2 * std::numbers::pi / response;
    const double decay = damping * omega0;
    const double omegaD = omega0 * std::sqrt(1 - damping * damping);
    // Progress 0..1 spans the whole settle time in seconds.
    const double t = progress * settle(response, damping);
    return 1 - std::exp(-decay * t) * (std::cos(omegaD * t) + decay / omegaD * std::sin(omegaD * t));
}
