/*
 * Builds a page's heading: an eyebrow worded for the page, a blur title, and an optional subtitle,
 * stacked with no margins and fixed gaps of 12 and 10. The eyebrow and the subtitle rise in, and
 * later text changes go through setTitle and setSubtitle.
 */
#include "Onboarding/OnboardingHeader.h"

#include "Core/App/LatOnboarding.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatEyebrow.h"
#include "Kit/LatLabel.h"
#include "Onboarding/OnboardingBlurTitle.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QVBoxLayout>
#include <QWidget>
#include <optional>

// Some eyebrow words differ from the progress titles of OnboardingFlow: "Setup check", "Your
// style" and "Practice".
QString onboardingEyebrow(OnboardingPage page)
{
    switch (page) {
    case OnboardingPage::welcome: return QStringLiteral("Welcome");
    case OnboardingPage::howItWorks: return QStringLiteral("How it works");
    case OnboardingPage::accessibility: return QStringLiteral("Accessibility");
    case OnboardingPage::setupCheck: return QStringLiteral("Setup check");
    case OnboardingPage::style: return QStringLiteral("Your style");
    case OnboardingPage::shortcuts: return QStringLiteral("Practice");
    case OnboardingPage::done: return QStringLiteral("Done");
    }
    return {};
}

OnboardingHeader::OnboardingHeader(OnboardingPage page, const QString& title, const std::optional<QString>& subtitle,
                                   qreal titleSize, QWidget* parent)
    : QWidget(parent)
    , m_eyebrow(new LatEyebrow(onboardingEyebrow(page), this))
    , m_title(new OnboardingBlurTitle(title, titleSize, 0.08, 0.06, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_eyebrow);
    onboardingRise(m_eyebrow, 0, 8, 1);
    layout->addSpacing(12);
    layout->addWidget(m_title);
    if (subtitle) {
        m_subtitle = new LatLabel(*subtitle, LatTheme::sans(14, QFont::Normal), LatTheme::muted, this);
        m_subtitle->setLineSpacing(3);
        m_subtitle->setMaximumWidth(540);
        // The spoken form lets a screen reader say key glyphs by name instead of their signs.
        m_subtitle->setAccessibleName(onboardingSpokenText(*subtitle));
        layout->addSpacing(10);
        layout->addWidget(m_subtitle, 0, Qt::AlignLeft);
        onboardingRise(m_subtitle, 0.35, 12, 1);
    }
    // Expanding horizontally so the header takes the row's width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OnboardingHeader::setTitle(const QString& title) { m_title->setText(title); }

void OnboardingHeader::setSubtitle(const QString& subtitle)
{
    // Without a subtitle made at construction this does nothing, so one cannot be added later.
    if (!m_subtitle)
        return;
    m_subtitle->setText(subtitle);
    // Renamed with the text, or a screen reader would keep saying the old subtitle.
    m_subtitle->setAccessibleName(onboardingSpokenText(subtitle));
}
