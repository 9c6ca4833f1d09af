#pragma once

// The onboarding's last page ("Ready when you are."): a recap of the choices made, "Start
// tiling", the login checkbox and the row of windows once more in the chosen width, gaps and
// animation.

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatSettings.h"

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class DoneRecap;
class LatPillButton;
class OnboardingCheckbox;
class OnboardingHeader;
class OnboardingLoopTicker;
class StripIllustration;

class DonePage : public QWidget
{
    Q_OBJECT
public:
    explicit DonePage(std::function<void()> onStart, QWidget* parent = nullptr);

    // The values, pure.

    // "½" below 0.6, "⅔" below 0.9, else "Full".
    static QString widthText(double defaultColumnWidth);
    static QString gapsText(LatSettings::PaddingPreset padding);
    // "<fingers> fingers" while the swipe is on, else "Off".
    static QString swipeText(bool swipeEnabled, qint64 swipeFingers);
    static QString keysText(LatSettings::ModKey modKey);
    static QString subtitle(LatSettings::ModKey modKey);
    // The strip's gap: 2, 6, 11.
    static qreal stripPadding(LatSettings::PaddingPreset padding);
    // The strip always moves: LatTheme::spring() when animation is off.
    static const LatMotion& stripAnimation(LatSettings::AnimationSpeed speed);

    // The login checkbox's write: stores `startAtLogin`, then brings the login item in line.
    static void setLaunchAtLogin(bool enabled);

    static constexpr int windowCount = 6;
    static constexpr std::chrono::milliseconds tickInterval{1400};
    static constexpr qreal viewportRatio = 0.42;

    // State and parts.

    int focus() const { return m_focus; }
    // The strip's step: nothing under reduce motion; otherwise the focus moves to the next
    // window, wrapping after the sixth.
    void tick();

    OnboardingHeader* header() const { return m_header; }
    DoneRecap* recap() const { return m_recap; }
    QWidget* actions() const { return m_actions; }
    LatPillButton* startButton() const { return m_start; }
    OnboardingCheckbox* loginCheckbox() const { return m_login; }
    QWidget* stripPanel() const { return m_stripPanel; }
    StripIllustration* strip() const { return m_strip; }
    OnboardingLoopTicker* ticker() const { return m_ticker; }

private:
    void refresh();

    std::function<void()> m_onStart;
    int m_focus = 0;
    OnboardingHeader* m_header = nullptr;
    DoneRecap* m_recap = nullptr;
    QWidget* m_actions = nullptr;
    LatPillButton* m_start = nullptr;
    OnboardingCheckbox* m_login = nullptr;
    QWidget* m_stripPanel = nullptr;
    StripIllustration* m_strip = nullptr;
    OnboardingLoopTicker* m_ticker = nullptr;
};
