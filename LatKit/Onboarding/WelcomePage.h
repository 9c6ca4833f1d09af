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
class OnboardingStripPanel;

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
