/*
 * The loop ticker calls step at every interval; step grows the window list or resets it, moves the
 * focus to the newest window, and hands both the list and the focus to the strip.
 */
#include "Onboarding/OpenWindowDemo.h"

#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingLoopTicker.h"

#include <QVBoxLayout>
#include <QWidget>

OpenWindowDemo::OpenWindowDemo(QWidget* parent)
    : QWidget(parent)
    , m_windows{{0, 0.5, 0}, {1, 0.5, 1}}
    , m_strip(HowItWorksDemo::demoStrip(this, 0.62))
    , m_ticker(new OnboardingLoopTicker(this, stepInterval, [this] { step(); }))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_strip);
    m_strip->setWindows(m_windows, m_focus);
}

void OpenWindowDemo::step()
{
    const int count = int(m_windows.size());
    // At five windows the row resets to the starting pair.
    if (count >= 5) {
        // Two fresh windows: new ids, so the old tiles fade out and new ones come in.
        m_windows = {{m_nextId, 0.5, 0}, {m_nextId + 1, 0.5, 1}};
        m_nextId += 2;
        m_focus = 1;
    } else {
        // The windows at counts 2, 3 and 4 take slots 0, 1 and 2, that is 0.66, 0.5 and 0.33; the
        // added 3 keeps the modulo non-negative.
        const int slot = ((count - 2) % 3 + 3) % 3;
        m_windows.append({m_nextId, addedWidths[size_t(slot)], count});
        m_nextId += 1;
        m_focus = count;
    }
    m_strip->setWindows(m_windows, m_focus);
}
