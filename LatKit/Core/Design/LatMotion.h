#pragma once

#include <QEasingCurve>
#include <cmath>

class QVariantAnimation;

// A motion of the kit: an easing curve over a duration.
struct LatMotion
{
    QEasingCurve curve;
    int durationMs = 0;

    // Whether an animation follows the desktop's reduce-motion setting. Animations that move
    // something honour it; colour fades (hover) keep animating.
    enum class ReduceMotion { ignore, honour };

    // Gives `animation` this curve and duration; with `honour` and reduce motion on, a
    // duration of 0, so the animation lands on its end value as soon as it starts.
    void applyTo(QVariantAnimation& animation, ReduceMotion reduce = ReduceMotion::ignore) const;

    // The same curve over another duration.
    LatMotion withDuration(int ms) const { return LatMotion{curve, ms}; }
};

// A damped spring as a motion: the step response of an oscillator with the given response
// (period of the undamped swing, seconds) and damping fraction, run until what is left of the
// swing is below a thousandth of the distance. An under-damped spring overshoots its end value
// a little before it settles. QEasingCurve takes a plain function, so each spring is its own
// instance of the template: `latSpring<600, 850>()` is response 0.6 s, damping 0.85.
namespace LatSpringDetail {
double settle(double response, double damping);
qreal at(double response, double damping, qreal progress);
} // namespace LatSpringDetail

template <int ResponseMs, int DampingPermille>
const LatMotion& latSpring()
{
    static_assert(ResponseMs > 0 && DampingPermille > 0 && DampingPermille < 1000);
    static constexpr double response = ResponseMs / 1000.0;
    static constexpr double damping = DampingPermille / 1000.0;
    static const LatMotion motion = [] {
        QEasingCurve curve;
        curve.setCustomType([](qreal progress) { return LatSpringDetail::at(response, damping, progress); });
        return LatMotion{curve, int(std::lround(LatSpringDetail::settle(response, damping) * 1000))};
    }();
    return motion;
}
