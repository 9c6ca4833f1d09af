/*
 * Builds the focus demo: a demo strip showing the five widths(), and a loop ticker whose step
 * bounces the focus between the two ends.
 */
#include "Onboarding/FocusDemo.h"

#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingLoopTicker.h"

#include <QList>
#include <QVBoxLayout>
#include <QWidget>

const QList<double>& FocusDemo::widths()
{
    // Five windows: the focus runs 0 to 4 and back, and from 4 going forward bounce turns the
    // direction, so the next focus is 3.
    static const QList<double> values{0.5, 0.5, 0.66, 0.33, 0.5};
    return values;
}

FocusDemo::FocusDemo(QWidget* parent)
    : QWidget(parent)
    , m_strip(HowItWorksDemo::demoStrip(this, 0.62))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    m_strip->setWindows(HowItWorksDemo::items(widths()), m_focus);
}

void FocusDemo::step()
{
    std::tie(m_focus, m_direction) = HowItWorksDemo::bounce(m_focus, m_direction, int(widths().size()));
    // Only the focus changes, so the strip keeps its windows and just moves its focus.
    m_strip->setFocusedIndex(m_focus);
}
