#pragma once

#include "Core/Design/LatTheme.h"
#include "Kit/LatStatusDot.h"

#include <QWidget>

// The onboarding's status dot: the kit's dot with the onboarding's pulse, a ring that grows
// from the dot to 2.2 times its size while fading from 0.7, on the curve (0, 0)(0.2, 1) over
// 1.6 s, again and again. It pulses only while `live`, shown, and entrances play (neither
// reduce motion nor the still switch, which it reads whenever the ring would start); it loses
// its ring at once when reduce motion comes on or `live` goes off. Hidden from a screen reader.
class OnboardingStatusDot : public LatStatusDot
{
    Q_OBJECT
public:
    OnboardingStatusDot(const LatColor& color, bool live, qreal size, QWidget* parent = nullptr);

    bool isLive() const { return pings(); }
    void setLive(bool live) { setPings(live); }

    static const Pulse pulse;
};
