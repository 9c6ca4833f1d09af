#pragma once

// The four self-running demonstrations of the How it works page: a window joins the row, the
// focus walks along it, a drawn trackpad swipes and the row follows, and three stacked rows
// take turns as the current workspace. Each runs its own loop ticker while it is on screen;
// `step()` is that ticker's step, public so that tests can drive the sequence.

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <array>
#include <chrono>
#include <utility>

class OnboardingLoopTicker;
class QVariantAnimation;
class SwipeTrackpad;
class WorkspaceRow;

namespace HowItWorksDemo {
// One bounce step along `count` windows: the direction turns at either end, then the focus
// moves by it. Returns the new focus and direction.
std::pair<int, int> bounce(int focus, int direction, int count);
// Items 0.. of `widths`: id i, width i, tint i.
QList<StripItem> items(const QList<double>& widths);
} // namespace HowItWorksDemo

// A new window joins the row, the focus on the newest; after five the row starts over.
class OpenWindowDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1500};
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
    int m_nextId = 2;
    StripIllustration* m_strip;
    OnboardingLoopTicker* m_ticker;
};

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

    QSize sizeHint() const override { return {600, 240}; }

private:
    int m_focus = 0;
    int m_direction = 1;
    StripIllustration* m_strip;
    OnboardingLoopTicker* m_ticker;
};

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

// The drawn trackpad of the swipe demo.
class SwipeTrackpad : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize padSize{112, 84};
    static constexpr qreal dotSize = 12;
    static constexpr qreal dotSpacing = 6;

    explicit SwipeTrackpad(SwipeDemo* demo);

    // The dots' circles at rest (before shift and scale), centred on the pad's centre; the
    // first dot and the one of the last finger sit lower.
    QList<QRectF> dotRects() const;

    QSize sizeHint() const override { return padSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SwipeDemo* m_demo;
};

// Three stacked rows; one at a time is the current workspace, the others dimmed and smaller.
class WorkspacesDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds stepInterval{1600};
    static constexpr qreal rowHeight = 54;
    static constexpr qreal spacing = 12;
    static const QList<QList<double>>& rows();

    explicit WorkspacesDemo(QWidget* parent = nullptr);

    int row() const { return m_row; }
    int rowCount() const { return int(m_rows.size()); }
    StripIllustration* strip(int row) const;
    // How current a row is drawn now: 0 (opacity 0.4, scale 0.96) to 1.
    qreal emphasis(int row) const;
    qreal rowOpacity(int row) const;
    qreal rowScale(int row) const;
    OnboardingLoopTicker* ticker() const { return m_ticker; }
    bool isAnimating() const;

    void step();

    QSize sizeHint() const override { return {600, 240}; }

private:
    void showRow(bool animate);

    int m_row = 0;
    QList<WorkspaceRow*> m_rows;
    QVariantAnimation* m_animation;
    QList<qreal> m_from;
    QList<qreal> m_to;
    qreal m_progress = 1;
    OnboardingLoopTicker* m_ticker;
};
