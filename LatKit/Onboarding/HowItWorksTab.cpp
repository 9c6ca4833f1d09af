/*
 * Draws a tab button with a scene's title and, while the tab is active, the scene's caption
 * indented below it. Because the tab reports height-for-width, its height follows the caption's
 * wrapped height, and geometry is recomputed whenever the active state or the caption text
 * changes. An accessible interface, registered on the first tab's construction, presents each tab
 * to screen readers as a page tab. That interface reports selection and checked state from the
 * active flag and maps the press action to a click.
 */
#include "Onboarding/HowItWorksTab.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksPage.h"
#include "Onboarding/OnboardingFade.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace {

// A tab to a screen reader: a page tab named by its title, described by the caption it shows,
// selected (and checked) while active; pressing it is a click. Its texts are its own picture.
class TabAccessible : public LatAccessibleLeaf
{
public:
    explicit TabAccessible(HowItWorksTab* tab) : LatAccessibleLeaf(tab, QAccessible::PageTab) {}

    HowItWorksTab* tab() const { return static_cast<HowItWorksTab*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tab()->title();
        // The caption in words (key glyphs by their names); the title alone is the name, so
        // neither repeats the other.
        if (t == QAccessible::Description)
            return tab()->isActive() ? tab()->caption()->accessibleName() : QString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Both selected and checked mirror isActive, so a reader sees the active tab under either
        // state.
        s.selectable = true;
        s.selected = tab()->isActive();
        s.checkable = true;
        s.checked = tab()->isActive();
        return s;
    }

    // Press is listed ahead of the inherited actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            tab()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

void installAccessibleFactory()
{
    // A function-local static, so the registration is built once, by the first tab's constructor.
    static const LatAccessibleRegistration registration{
        {"HowItWorksTab", latAccessible<TabAccessible, HowItWorksTab>},
    };
}

} // namespace

HowItWorksTab::HowItWorksTab(HowItWorksPage::DemoScene scene, QWidget* parent)
    : LatHoverButton(parent), m_scene(scene), m_caption(new LatLabel(QString(), captionFont(), LatTheme::muted, this))
{
    installAccessibleFactory();
    setText(title());
    setFont(titleFont());
    m_caption->setLineSpacing(2);
    // Clicks on the caption area reach the button underneath.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->hide();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask for the taller height once the caption is shown and wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont HowItWorksTab::titleFont()
{
    QFont font = LatTheme::sans(14, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    return font;
}

QFont HowItWorksTab::captionFont() { return LatTheme::sans(12.5, QFont::Normal); }

// Rounds the fractional font height up so the title line is not clipped.
int HowItWorksTab::titleHeight() const { return int(std::ceil(QFontMetricsF(titleFont()).height())); }

void HowItWorksTab::setActive(bool active)
{
    // Skips the fade and the accessibility event when nothing changes.
    if (active == m_active)
        return;
    m_active = active;
    m_caption->setVisible(active);
    // Needed because heightForWidth adds the caption's height only while the tab is active.
    updateGeometry();
    update();
    if (active)
        onboardingFadeIn(m_caption);
    // Not for the focused tab: when the user picks it, the page has it read again whole, and
    // this change would name the interface that the new reading drops (a reader would say a
    // tab without its name).
    if (QAccessible::isActive() && !hasFocus()) {
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void HowItWorksTab::setCaption(const QString& text)
{
    m_caption->setText(text);
    // The spoken form of the caption becomes the label's accessible name, which TabAccessible
    // returns as the tab's description.
    m_caption->setAccessibleName(onboardingSpokenText(text));
    updateGeometry();
}

QSize HowItWorksTab::sizeHint() const
{
    return {HowItWorksPage::columnWidth, heightForWidth(HowItWorksPage::columnWidth)};
}

QSize HowItWorksTab::minimumSizeHint() const
{
    // The title's advance, rounded up plus one pixel, so the title fits at the minimum width.
    const int width = int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(title()))) + 1;
    return {width, heightForWidth(HowItWorksPage::columnWidth)};
}

int HowItWorksTab::heightForWidth(int width) const
{
    int height = 2 * verticalPadding + titleHeight();
    if (m_active)
        height += captionGap + m_caption->heightForWidth(std::max(width - captionIndent, 1));
    return height;
}

void HowItWorksTab::resizeEvent(QResizeEvent* event)
{
    LatHoverButton::resizeEvent(event);
    const int width = std::max(this->width() - captionIndent, 1);
    // Placed below the title line after captionGap, the same sum that heightForWidth uses, so the
    // caption fits inside the tab's height.
    m_caption->setGeometry(captionIndent, verticalPadding + titleHeight() + captionGap, width,
                           m_caption->heightForWidth(width));
}

void HowItWorksTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    painter.setPen(QColor(m_active ? LatTheme::ink : LatTheme::muted));
    const QRectF line(0, verticalPadding, width(), titleHeight());
    // The title is elided at the right when the tab is narrower than the text.
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont()).elidedText(title(), Qt::ElideRight, line.width()));
    if (showsFocusRing())
        LatSurface::strokeBorder(painter, QRectF(rect()), 6, palette().color(QPalette::Active, QPalette::Highlight),
                                 LatTheme::focusRingWidth);
}
