#pragma once

// The first page of the onboarding: the idea in one picture. A header, three notes, and a dark
// panel where the focus bounces along a row of six windows, the arrow key of its direction lit
// and a status line counting the focused window. No controls of its own.

#include "Core/Design/LatTheme.h"
#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class LatLabel;
class OnboardingHeader;
class OnboardingKeycap;
class OnboardingLoopTicker;
class OnboardingMeta;
class OnboardingStatusDot;

// The strip panel

// The mock window panel of the welcome page: the strip with its screen frame, a rule, and a
// status row with a live dot, the status line and the two arrow keys, the one of the direction
// of travel lit. Focus and direction come from the page; a change of focus scrolls the strip
// with `animation`, a change of direction eases the keys over.
class OnboardingStripPanel : public QWidget
{
    Q_OBJECT
public:
    // `status`, when given, replaces the counting line ("Window 2 of 6") for good.
    OnboardingStripPanel(const QList<StripItem>& windows, int focus, int direction, qreal padding,
                         const LatMotion* animation, qreal viewportRatio,
                         const std::optional<QString>& status = std::nullopt, QWidget* parent = nullptr);

    static constexpr qreal cornerRadius = 18;
    static constexpr int statusHeight = 38;
    static constexpr qreal keySize = 20;

    // "Window N of M", N counted from 1.
    static QString countingStatus(int focus, int count);
    static QFont statusFont();

    const QList<StripItem>& windows() const { return m_windows; }
    int focusedIndex() const { return m_focus; }
    void setFocusedIndex(int focus);
    // Negative lights the left key, positive the right, 0 neither.
    int direction() const { return m_direction; }
    void setDirection(int direction);
    QString statusText() const;

    StripIllustration* strip() const { return m_strip; }
    OnboardingStatusDot* statusDot() const { return m_dot; }
    LatLabel* statusLabel() const { return m_statusLabel; }
    OnboardingKeycap* leftKey() const { return m_leftKey; }
    OnboardingKeycap* rightKey() const { return m_rightKey; }

private:
    void lightKeys(bool animate);

    QList<StripItem> m_windows;
    int m_focus;
    int m_direction;
    std::optional<QString> m_status;
    StripIllustration* m_strip;
    OnboardingStatusDot* m_dot;
    LatLabel* m_statusLabel;
    OnboardingKeycap* m_leftKey;
    OnboardingKeycap* m_rightKey;
};

// The page

class WelcomePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds tickInterval{1900};
    static constexpr int panelHeight = 214;
    // The six windows: widths as fractions of the screen frame, tints 0 to 5.
    static const QList<StripItem>& windows();
    static QStringList notes();

    explicit WelcomePage(QWidget* parent = nullptr);

    int focus() const { return m_focus; }
    int direction() const { return m_direction; }
    QString statusText() const;

    OnboardingHeader* header() const { return m_header; }
    OnboardingMeta* meta() const { return m_meta; }
    OnboardingStripPanel* panel() const { return m_panel; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

    // The ticker's step: the focus bounces to the next window, turning at either end; nothing
    // moves under reduce motion.
    void step();

private:
    int m_focus = 1;
    int m_direction = 1;
    OnboardingHeader* m_header;
    OnboardingMeta* m_meta;
    OnboardingStripPanel* m_panel;
    OnboardingLoopTicker* m_ticker;
};
