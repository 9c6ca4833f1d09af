/*
 * Drives the swipe demo: a row of five windows beside a drawn trackpad, with an
 * OnboardingLoopTicker calling swipe() every stepInterval. Each swipe puts the fingers at once on
 * the far side, touches down after touchDelay, slides them across while the row's focus moves one
 * window, and lifts after liftDelay. Two progress animations write m_shiftProgress and
 * m_touchProgress. Each change repaints the trackpad, which reads shownFingerShift() and
 * touchAmount(). Under reduce motion only the focus steps.
 */
#include "Onboarding/SwipeDemo.h"

#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/SwipeTrackpad.h"

#include <QHBoxLayout>
#include <QList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace {

// At t 0 this gives from and at t 1 it gives to; lerp(20, -20, 0.5) is 0.
qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

// A cubic Bézier easing from (0,0) to (1,1), bent by the two given control points.
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Static, so the curve is built once and the returned reference stays valid for the animations
// that copy it.
const QEasingCurve& easeIn()
{
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve;
}

const QEasingCurve& easeOut()
{
    static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
    return curve;
}

const QEasingCurve& easeInOut()
{
    static const QEasingCurve curve = bezier(0.42, 0, 0.58, 1);
    return curve;
}

} // namespace

const QList<double>& SwipeDemo::widths()
{
    // Five widths, so the focus bounces between index 0 and 4.
    static const QList<double> values{0.5, 0.66, 0.5, 0.5, 0.33};
    return values;
}

SwipeDemo::SwipeDemo(int fingers, QWidget* parent)
    : QWidget(parent)
    , m_fingers(fingers)
    , m_shiftAnimation(HowItWorksDemo::progressAnimation(this))
    , m_touchAnimation(HowItWorksDemo::progressAnimation(this))
    , m_strip(HowItWorksDemo::demoStrip(this, 0.7))
    , m_trackpad(new SwipeTrackpad(this))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { swipe(); }))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 14, 0);
    layout->setSpacing(12);
    layout->addWidget(m_strip, 1);
    layout->addWidget(m_trackpad, 0, Qt::AlignVCenter);
    // The strip starts focused on the first window, m_focus 0.
    m_strip->setWindows(HowItWorksDemo::items(widths()), m_focus);

    // Each animation step repaints only the trackpad; the strip moves on its own.
    connect(m_shiftAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shiftProgress = v.toReal();
        m_trackpad->update();
    });
    connect(m_touchAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_touchProgress = v.toReal();
        m_trackpad->update();
    });
}

void SwipeDemo::setFingers(int fingers)
{
    // The same count skips the repaint.
    if (fingers == m_fingers)
        return;
    m_fingers = fingers;
    m_trackpad->update();
}

// One finger still draws 2 dots and seven fingers draw 5.
int SwipeDemo::dotCount(int fingers) { return std::clamp(fingers, 2, 5); }

// Progress 1 gives the target m_fingerShift and progress 0 gives m_shiftFrom.
qreal SwipeDemo::shownFingerShift() const { return lerp(m_shiftFrom, m_fingerShift, m_shiftProgress); }

// Kept within 0 to 1 whatever the interpolation gives.
qreal SwipeDemo::touchAmount() const { return std::clamp(lerp(m_touchFrom, m_touchTo, m_touchProgress), 0.0, 1.0); }

void SwipeDemo::swipe()
{
    const int count = int(widths().size());
    // The direction turns before the move: at focus 4 going +1 the next index would be 5, so it
    // turns to -1; at 0 going -1 it turns to +1.
    if (m_focus + m_direction < 0 || m_focus + m_direction > count - 1)
        m_direction = -m_direction;
    if (OnboardingMotion::reduceMotion()) {
        m_focus = std::clamp(m_focus + m_direction, 0, count - 1);
        m_strip->setFocusedIndex(m_focus);
        return;
    }
    // The fingers land on the far side and slide against the way the row moves.
    const qreal shift = m_direction > 0 ? -travel : travel;
    // Stopping first keeps a running slide from writing its progress over this jump. From, to and
    // progress 1 then place the dots on the far side at once: for direction +1, shift is -20 and
    // the dots appear at +20.
    m_shiftAnimation->stop();
    m_fingerShift = -shift;
    m_shiftFrom = m_fingerShift;
    m_shiftProgress = 1;
    m_trackpad->update();
    // The demo is the context: a demo closed meanwhile takes both steps with it.
    QTimer::singleShot(touchDelay, this, [this, shift] {
        touchDown();
        m_shiftAnimation->stop();
        // The slide starts where the dots are drawn now, so a slide cut short goes on without a
        // jump.
        m_shiftFrom = shownFingerShift();
        m_fingerShift = shift;
        m_shiftProgress = 0;
        m_shiftAnimation->setEasingCurve(easeInOut());
        m_shiftAnimation->setDuration(550);
        m_shiftAnimation->start();
        // Two swipes closer together than the touch delay still keep the focus on the row.
        m_focus = std::clamp(m_focus + m_direction, 0, int(widths().size()) - 1);
        m_strip->setFocusedIndex(m_focus);
    });
    // The slide runs from 50 ms to 600 ms, so the lift at 700 ms comes after it ends.
    QTimer::singleShot(liftDelay, this, [this] { lift(); });
}

void SwipeDemo::touchDown()
{
    m_touching = true;
    // Touching grows the dots to full in 150 ms. Lifting fades them in 200 ms.
    animateTouch(1, easeOut(), 150);
}

void SwipeDemo::lift()
{
    m_touching = false;
    animateTouch(0, easeIn(), 200);
}

void SwipeDemo::animateTouch(qreal to, const QEasingCurve& curve, int ms)
{
    m_touchAnimation->stop();
    // Read before the progress is reset, because touchAmount() depends on it. A lift that cuts
    // into a touch then falls from the amount shown.
    m_touchFrom = touchAmount();
    m_touchTo = to;
    m_touchProgress = 0;
    m_touchAnimation->setEasingCurve(curve);
    m_touchAnimation->setDuration(ms);
    m_touchAnimation->start();
}
