#pragma once

#include "Core/App/LatOnboarding.h"
#include "Kit/LatHoverButton.h"

#include <QWidget>

class QVariantAnimation;

// One capsule of the progress: wide and in `accent` for the page shown, in `ink` for the pages
// behind, in `line` for those ahead; width and colour ease to a new page. A click goes to its
// page. A screen reader hears "<title>, page N of 7", and for the page shown, selected, "Current
// page".
class OnboardingSegment : public LatHoverButton
{
    Q_OBJECT
public:
    OnboardingSegment(OnboardingPage page, QWidget* parent = nullptr);

    OnboardingPage page() const { return m_page; }
    // Where it stands relative to the page shown.
    void setCurrent(OnboardingPage current, bool animated);
    // Whether its page is the one shown.
    bool isCurrent() const { return m_page == m_current; }
    // What a screen reader hears after the name of the current page's segment.
    static QString currentDescription() { return QStringLiteral("Current page"); }
    QColor color() const { return m_color; }
    qreal capsuleWidth() const { return m_width; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    OnboardingPage m_page;
    OnboardingPage m_current = OnboardingPage::welcome;
    qreal m_width = 14;
    QColor m_color;
    qreal m_fromWidth = 14, m_toWidth = 14;
    QColor m_fromColor, m_toColor;
    QVariantAnimation* m_animation;
};
