#pragma once

#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class LatLabel;
class OnboardingKeycap;
class OnboardingStatusDot;
class LatMotion;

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
