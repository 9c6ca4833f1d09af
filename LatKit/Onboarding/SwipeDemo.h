#pragma once

#include "Onboarding/StripIllustration.h"
#include "Onboarding/SwipeTrackpad.h"

#include <QList>
#include <QWidget>
#include <chrono>

class OnboardingLoopTicker;
class QVariantAnimation;

// A trackpad beside the row: fingers touch, slide against the direction of travel and lift,
// while the focus moves one window.
class SwipeDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1400};
    static constexpr std::chrono::milliseconds touchDelay{50};
    static constexpr std::chrono::milliseconds liftDelay{700};
    static constexpr qreal travel = 20;
    static const QList<double>& widths();

    explicit SwipeDemo(int fingers, QWidget* parent = nullptr);

    int fingers() const { return m_fingers; }
    void setFingers(int fingers);
    // The dots drawn for a finger count: 2 to 5.
    static int dotCount(int fingers);
    int focus() const { return m_focus; }
    int direction() const { return m_direction; }
    bool touching() const { return m_touching; }
    // Where the dots are going and where they are drawn, points right of centre.
    qreal fingerShift() const { return m_fingerShift; }
    qreal shownFingerShift() const;
    // How far the dots have touched down, 0 (lifted, invisible) to 1.
    qreal touchAmount() const;
    StripIllustration* strip() const { return m_strip; }
    SwipeTrackpad* trackpad() const { return m_trackpad; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

    // One swipe; the touch and the lift follow after 0.05 s and 0.7 s.
    void swipe();
    void step() { swipe(); }

    QSize sizeHint() const override { return {600, 240}; }

private:
    void touchDown();
    void lift();
    void animateTouch(qreal to, const QEasingCurve& curve, int ms);

    int m_fingers;
    int m_focus = 0;
    int m_direction = 1;
    qreal m_fingerShift = 0;
    bool m_touching = false;
    qreal m_shiftFrom = 0;
    qreal m_touchFrom = 0;
    qreal m_touchTo = 0;
    qreal m_shiftProgress = 1;
    qreal m_touchProgress = 1;
    QVariantAnimation* m_shiftAnimation;
    QVariantAnimation* m_touchAnimation;
    StripIllustration* m_strip;
    SwipeTrackpad* m_trackpad;
    OnboardingLoopTicker* m_ticker;

    friend class SwipeTrackpad;
};
