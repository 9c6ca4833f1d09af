/*
 * Builds the welcome page as a vertical stack: header, notes, and a fixed-height strip panel, with
 * a stretch below. The notes and panel are each passed to onboardingRise. An OnboardingLoopTicker
 * calls step() every tickInterval. Each step takes the next focus and direction over the six
 * windows from HowItWorksDemo::bounce and hands both to the panel. Under reduce motion step does
 * nothing, so the focus stays on the second window.
 */
#include "Onboarding/WelcomePage.h"

#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingCornerClip.h"
#include "Onboarding/OnboardingFade.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingKeycap.h"
#include "Onboarding/OnboardingLoopTicker.h"
#include "Onboarding/OnboardingMeta.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/OnboardingPanelPatch.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/OnboardingStripPanel.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

const QList<StripItem>& WelcomePage::windows()
{
    // Each item gives the index, the width and a tint equal to the index.
    static const QList<StripItem> items{{0, 0.5, 0}, {1, 0.66, 1}, {2, 0.33, 2}, {3, 0.5, 3}, {4, 1.0, 4}, {5, 0.5, 5}};
    return items;
}

QStringList WelcomePage::notes()
{
    return {QStringLiteral("Every window keeps its size"), QStringLiteral("Keys, trackpad or wheel"),
            QStringLiteral("Rows for workspaces")};
}

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new OnboardingHeader(OnboardingPage::welcome, QStringLiteral("Your windows, neatly in a row."),
                                    QStringLiteral("Every window gets its own column, side by side in a row. Open a "
                                                   "new one and it joins the row; the others keep their size and stay "
                                                   "in view."),
                                    34, this);
    layout->addWidget(m_header);

    m_meta = new OnboardingMeta(notes(), this);
    layout->addSpacing(14);
    layout->addWidget(m_meta, 0, Qt::AlignLeft);
    onboardingRise(m_meta, 0.45, 12, 1);

    // The panel starts on m_focus 1, moving right.
    m_panel = new OnboardingStripPanel(windows(), m_focus, m_direction, 7, &latSpring<700, 860>(), 0.56, std::nullopt,
                                       this);
    m_panel->setFixedHeight(panelHeight);
    layout->addSpacing(22);
    layout->addWidget(m_panel);
    onboardingRise(m_panel, 0.4, 40, 0.97);
    layout->addStretch(1);

    // Made last, so step() only ever runs with the panel in place.
    m_ticker = new OnboardingLoopTicker(this, tickInterval, [this] { step(); });
}

QString WelcomePage::statusText() const { return m_panel->statusText(); }

void WelcomePage::step()
{
    if (OnboardingMotion::reduceMotion())
        return;
    // The bounce spans all six windows, turning at index 0 and 5.
    const auto [focus, direction] = HowItWorksDemo::bounce(m_focus, m_direction, int(windows().size()));
    m_focus = focus;
    m_direction = direction;
    // The panel gets the new direction before the new focus.
    m_panel->setDirection(direction);
    m_panel->setFocusedIndex(focus);
}

// A page with no parent; the caller owns it.
QWidget* latWelcomeOnboardingPage() { return new WelcomePage; }
