/*
 * Builds the welcome page's mock window panel and keeps it in step with the focus and direction
 * the page sets. The constructor stacks the strip illustration, a rule and a fixed-height status
 * row inside the panel's clipped content; the status row holds the dot, the status label and two
 * arrow keys. setFocusedIndex moves the strip's focus and rewrites the status line. setDirection
 * relights the arrow keys through lightKeys with a fade. Both setters ignore a value equal to the
 * current one.
 */
#include "Onboarding/OnboardingStripPanel.h"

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

#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

OnboardingStripPanel::OnboardingStripPanel(const QList<StripItem>& windows, int focus, int direction, qreal padding,
                                           const LatMotion* animation, qreal viewportRatio,
                                           const std::optional<QString>& status, QWidget* parent)
    : QWidget(parent), m_windows(windows), m_focus(focus), m_direction(direction), m_status(status)
{
    latPanel(this, cornerRadius);
    // Every child goes into the returned content widget, not into the panel itself.
    QWidget* content = onboardingClippedContent(this, cornerRadius);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    StripIllustration::Params params;
    params.windows = windows;
    params.focusedIndex = focus;
    params.padding = padding;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    m_strip = new StripIllustration(params, content);
    m_strip->setAnimation(animation);
    m_strip->setBackdrop(&LatTheme::panel);
    column->addSpacing(16);
    // With stretch 1, the strip takes whatever height the fixed spacings, the rule and the status
    // row leave.
    column->addWidget(m_strip, 1);
    column->addSpacing(12);
    column->addWidget(new OnboardingPanelRule(content));

    auto* row = new OnboardingPanelPatch(content);
    row->setFixedHeight(statusHeight);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(14, 0, 14, 0);
    rowLayout->setSpacing(8);
    m_dot = new OnboardingStatusDot(OnboardingPanel::success, true, 6, row);
    m_statusLabel = new LatLabel(statusText(), statusFont(), LatTheme::panelMuted, row);
    rowLayout->addWidget(m_dot, 0, Qt::AlignVCenter);
    rowLayout->addWidget(m_statusLabel, 0, Qt::AlignVCenter);
    rowLayout->addStretch(1);
    auto* keys = new QHBoxLayout;
    keys->setSpacing(4);
    // Each key starts lit or dark from the constructor's direction, so the constructor never needs
    // lightKeys.
    m_leftKey = new OnboardingKeycap(QStringLiteral("←"), keySize, direction < 0, true, row);
    m_rightKey = new OnboardingKeycap(QStringLiteral("→"), keySize, direction > 0, true, row);
    keys->addWidget(m_leftKey, 0, Qt::AlignVCenter);
    keys->addWidget(m_rightKey, 0, Qt::AlignVCenter);
    rowLayout->addLayout(keys);
    column->addWidget(row);
}

QString OnboardingStripPanel::countingStatus(int focus, int count)
{
    // focus counts from 0, so focus 1 of 6 windows reads "Window 2 of 6".
    return QStringLiteral("Window %1 of %2").arg(focus + 1).arg(count);
}

QFont OnboardingStripPanel::statusFont()
{
    // Geist Mono: its digits are all one width, so the count never shifts the line.
    QFont font = LatTheme::mono(10.5, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

QString OnboardingStripPanel::statusText() const
{
    // A given status always wins; otherwise the count is rebuilt from the current focus.
    return m_status ? *m_status : countingStatus(m_focus, int(m_windows.size()));
}

void OnboardingStripPanel::setFocusedIndex(int focus)
{
    if (focus == m_focus)
        return;
    m_focus = focus;
    m_strip->setFocusedIndex(focus);
    // With a fixed status, this sets the same text again.
    m_statusLabel->setText(statusText());
}

void OnboardingStripPanel::setDirection(int direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    lightKeys(true);
}

void OnboardingStripPanel::lightKeys(bool animate)
{
    // Direction −1 wants left lit and right dark, +1 the reverse, and 0 wants both dark.
    const std::pair<OnboardingKeycap*, bool> wanted[] = {{m_leftKey, m_direction < 0}, {m_rightKey, m_direction > 0}};
    for (const auto& [key, lit] : wanted) {
        // Only a key whose state differs is touched, so an unchanged key is never faded.
        if (key->isLit() == lit)
            continue;
        // When animating, setLit runs inside onboardingFadeChange's callback. The lambda captures
        // the key pointer and the wanted state by value.
        if (animate)
            onboardingFadeChange(key, false, [key, lit] { key->setLit(lit); });
        else
            key->setLit(lit);
    }
}
