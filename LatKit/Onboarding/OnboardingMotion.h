#pragma once

#include "Core/Design/LatTheme.h"

#include <QGraphicsEffect>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QTimer;
class QWidget;

// The onboarding's motions, and which of them stop for reduce motion.
//
// - Entrances (rise-ins, the title words) and the status dot's pulse: skipped under reduce
//   motion and while the still switch is on; the piece shows its final state at once.
// - A piece's own changes (the chip highlight and the switch knob on the spring, the check
//   mark, the strip's tiles and scroll): jump under reduce motion.
// - Page changes: the slide becomes a short fade under reduce motion.
// - Hover fades and loop tickers: not affected (a page decides inside its step).
namespace OnboardingMotion {
// The entrance curve (0.22, 1)(0.36, 1) over 0.9 s: rise-ins and title words.
const LatMotion& entrance();
// The same curve over 0.8 s: the check mark drawing.
const LatMotion& checkmark();
// The same curve over 0.45 s: the slide from one page to the next.
const LatMotion& pageSlide();
// What the page slide becomes under reduce motion: a 0.2 s fade.
const LatMotion& reducedPageFade();
// The demonstrations' spring: response 0.6 s, damping 0.85.
const LatMotion& demo();

// The still switch: false in every window of the application. Tests turn it on to see the
// final state of every entrance at once.
bool isStatic();
void setStatic(bool still);
// Whether the desktop asks to reduce motion.
bool reduceMotion();
// Whether entrances and pulses play: neither the still switch nor reduce motion is on.
bool entrancesPlay();
} // namespace OnboardingMotion

// Runs `step` every `interval` while `view` is visible: the first step comes one full
// interval after the view shows, and none comes after it hides. Each showing starts the count
// anew. It pays no attention to reduce motion. Owned by the view.
class OnboardingLoopTicker : public QObject
{
    Q_OBJECT
public:
    OnboardingLoopTicker(QWidget* view, std::chrono::milliseconds interval, std::function<void()> step);

    bool isRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
    QTimer* m_timer;
    std::function<void()> m_step;
};

// Draws its widget faded, lowered and shrunk about the top centre by how far the entrance has
// come (0: invisible, `distance` lower and at `scale`; 1: as it is).
class OnboardingRiseEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    OnboardingRiseEffect(double distance, double scale, QObject* parent = nullptr);
    void setProgress(qreal progress);
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_distance;
    double m_scale;
    qreal m_progress = 0;
};

// Brings `widget` in once, the first time it shows: it fades in, rises by `distance` pixels and
// grows from `scale` to full size about its top centre, over the entrance motion that starts
// `delay` seconds after it shows. While entrances don't play it is shown as it is. The effect
// that draws it is removed when the entrance ends.
void onboardingRise(QWidget* widget, double delay, double distance, double scale);
