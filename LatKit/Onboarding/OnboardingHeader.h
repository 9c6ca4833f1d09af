#pragma once

#include "Core/App/LatOnboarding.h"

#include <QWidget>
#include <optional>

class LatEyebrow;
class LatLabel;
class OnboardingBlurTitle;

// The eyebrow text of each page's header.
QString onboardingEyebrow(OnboardingPage page);

// The head of every onboarding page: the page's eyebrow, the title words blurring in, and the
// optional subtitle (Geist 14 in `muted`, at most 540 wide) rising in after them.
class OnboardingHeader : public QWidget
{
    Q_OBJECT
public:
    OnboardingHeader(OnboardingPage page, const QString& title, const std::optional<QString>& subtitle, qreal titleSize,
                     QWidget* parent = nullptr);

    LatEyebrow* eyebrow() const { return m_eyebrow; }
    OnboardingBlurTitle* title() const { return m_title; }
    // For a page whose title follows what it shows (a permission, a count).
    void setTitle(const QString& title);
    // Null without a subtitle. A screen reader reads it in words (onboardingSpokenText): key
    // glyphs by their names.
    LatLabel* subtitle() const { return m_subtitle; }
    // A new subtitle, for a header made with one.
    void setSubtitle(const QString& subtitle);

private:
    LatEyebrow* m_eyebrow;
    OnboardingBlurTitle* m_title;
    LatLabel* m_subtitle = nullptr;
};
