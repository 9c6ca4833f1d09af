/*
 * Declares the focus demo: its step interval, its window widths, and the focus and direction that
 * step() advances.
 */
#pragma once

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <chrono>

class OnboardingLoopTicker;

// The focus walks along five windows and back; the row scrolls just far enough.
class FocusDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1100};
    static const QList<double>& widths();

    explicit FocusDemo(QWidget* parent = nullptr);

    int focus() const { return m_focus; }
    int direction() const { return m_direction; }
    StripIllustration* strip() const { return m_strip; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

    void step();

    // A preferred size only; the enclosing layout may still give the demo another size.
    QSize sizeHint() const override { return {600, 240}; }

private:
    int m_focus = 0;
    // It starts at +1, so the first step moves the focus from 0 to 1.
    int m_direction = 1;
    StripIllustration* m_strip;
    OnboardingLoopTicker* m_ticker;
};
