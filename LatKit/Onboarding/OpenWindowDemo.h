/*
 * Holds the demo's timing, the widths given to added windows, and the state that step advances:
 * the window list, the focused index and the next id.
 */
#pragma once

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <array>
#include <chrono>

class OnboardingLoopTicker;

// A new window joins the row, the focus on the newest; after five the row starts over.
class OpenWindowDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1500};
    // The widths of the third, fourth and fifth windows, in the order they join.
    static constexpr std::array<double, 3> addedWidths{0.66, 0.5, 0.33};

    explicit OpenWindowDemo(QWidget* parent = nullptr);

    const QList<StripItem>& windows() const { return m_windows; }
    int focus() const { return m_focus; }
    int nextId() const { return m_nextId; }
    StripIllustration* strip() const { return m_strip; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

    void step();

    QSize sizeHint() const override { return {600, 240}; }

private:
    QList<StripItem> m_windows;
    int m_focus = 1;
    // Ids 0 and 1 belong to the starting pair, so the first window added gets id 2.
    int m_nextId = 2;
    StripIllustration* m_strip;
    OnboardingLoopTicker* m_ticker;
};
