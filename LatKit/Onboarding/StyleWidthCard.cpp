/*
 * Paints one width card (its glyph, label, border and focus ring) and presents it to a screen
 * reader as a radio button. The card keeps two separate states that the picker sets through
 * private setters. `m_selected` only drives what the screen reader reports. `m_emphasis` drives
 * how selected the card looks. Its fill and the sliding highlight are painted by the picker behind
 * it, so a card's own paint only blends its colours by `emphasis`.
 */
#include "Onboarding/StyleWidthCard.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// A width card to a screen reader: one of three choices, checked and selected while selected.
// The card isn't checkable itself, since the store decides what is selected.
class WidthCardAccessible : public QAccessibleWidget
{
public:
    explicit WidthCardAccessible(StyleWidthCard* card) : QAccessibleWidget(card, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Checked and selected both follow `isSelected`, which only the picker sets.
        s.checked = card()->isSelected();
        s.selectable = true;
        s.selected = card()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        // A press from assistive tech clicks only an enabled card, as the mouse would; other
        // actions go to the base class.
        if (action == pressAction()) {
            if (card()->isEnabled())
                card()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    StyleWidthCard* card() const { return static_cast<StyleWidthCard*>(widget()); }
};

void installAccessibleFactory()
{
    // The function-local static registers the factory once, on the first card constructed.
    static const LatAccessibleRegistration registration{
        {"StyleWidthCard", latAccessible<WidthCardAccessible, StyleWidthCard>},
    };
}

} // namespace

StyleWidthCard::StyleWidthCard(const StyleWidthOption& option, QWidget* parent)
    : LatHoverButton(parent), m_option(option)
{
    installAccessibleFactory();
    setFont(labelFont());
    // "Half width": the fraction in words.
    setAccessibleName(onboardingSpokenText(option.label + QStringLiteral(" width")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QFont StyleWidthCard::labelFont() { return LatTheme::sans(12, QFont::Medium); }

QRectF StyleWidthCard::barRect(const QRectF& glyph, double value)
{
    // The frame is 15 high, so the bar is 11 high. A value of 0.5 gives 11 wide, 0.66 gives 14.52,
    // and 1.0 gives 22. The floor of 4 keeps the bar visible for very small values.
    return {glyph.left() + 2, glyph.top() + 2, std::max(value * 22, 4.0), glyph.height() - 4};
}

QSize StyleWidthCard::sizeHint() const
{
    const qreal label = QFontMetricsF(labelFont()).horizontalAdvance(m_option.label);
    // The content and a little room on each side, so the border never touches it.
    return {int(std::ceil(glyphSize.width() + spacing + label)) + 2 * 8, cardHeight};
}

QSize StyleWidthCard::minimumSizeHint() const { return sizeHint(); }

void StyleWidthCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Only a state-change event is sent, with no repaint, because the look follows `m_emphasis`,
    // not `m_selected`.
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void StyleWidthCard::setEmphasis(qreal emphasis)
{
    if (emphasis == m_emphasis)
        return;
    m_emphasis = emphasis;
    update();
}

bool StyleWidthCard::hitButton(const QPoint& pos) const
{
    // The point is moved to the pixel centre, and clicks in the corners outside the rounded
    // outline miss.
    return LatTheme::continuousRect(QRectF(rect()), cornerRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void StyleWidthCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QFontMetricsF metrics(font());
    const qreal labelWidth = metrics.horizontalAdvance(m_option.label);
    const qreal contentWidth = glyphSize.width() + spacing + labelWidth;
    // Example: a card 100 wide with content 62 wide starts its content at x = 19.
    const qreal left = std::round((bounds.width() - contentWidth) / 2);

    // The glyph: its frame, and the bar in the accent while selected.
    const QRectF glyph(left, std::round((bounds.height() - glyphSize.height()) / 2), glyphSize.width(),
                       glyphSize.height());
    LatSurface::strokeBorder(p, glyph, 2.5, LatTheme::line, 1);
    const QColor plainBar = latWithOpacity(LatTheme::ink, 0.22);
    // The bar colour goes from the plain ink at emphasis 0 to the accent at 1, blending between
    // while the highlight slides.
    LatSurface::fill(p, barRect(glyph, m_option.value), 1.5, LatTheme::mix(plainBar, LatTheme::accent, m_emphasis));

    p.setFont(font());
    p.setPen(LatTheme::mix(LatTheme::muted, LatTheme::ink, m_emphasis));
    const QRectF label(glyph.right() + spacing, 0, labelWidth + 1, bounds.height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, m_option.label);

    // The border is stroked last so it lies over the glyph and label, and the focus ring goes on
    // top of it.
    LatSurface::strokeBorder(p, bounds, cornerRadius, LatTheme::lineSoft, 1);
    if (showsFocusRing()) {
        LatSurface::strokeBorder(p, bounds, cornerRadius, palette().color(QPalette::Active, QPalette::Highlight),
                                 LatTheme::focusRingWidth);
    }
}
