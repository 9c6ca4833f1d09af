/*
 * Builds a clickable card for one layout mode. The card shows a symbol, a title, a selection
 * indicator and a wrapping detail line, and it paints its own rounded background, border and focus
 * ring. Selection is set from outside through setSelected, which recolours the symbol and
 * indicator, repaints the card and announces the change to a screen reader; a click only emits
 * clicked(). Hover and clicks are tested against the rounded shape, so the corners outside the
 * curve react to neither. The card's child pieces ignore the mouse, so every event reaches the
 * card.
 */
#include "SettingsWindow/LayoutModeCard.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbolView.h"
#include "SettingsWindow/LayoutChoice.h"

#include <QHBoxLayout>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// For example, a card titled "Canvas" is read as "Canvas. One long desk. …".
QString cardName(const LayoutModeCard* card) { return card->title() + QStringLiteral(". ") + card->detail(); }

void installAccessibleFactory()
{
    // Static: the first card constructed registers the factory, and every card after it reuses the
    // same entry.
    static const LatAccessibleRegistration registration{
        {"LayoutModeCard",
         [](QWidget* widget) -> QAccessibleInterface* {
             return new LayoutChoice::ChoiceAccessible<LayoutModeCard>(static_cast<LayoutModeCard*>(widget), cardName);
         }},
    };
}

} // namespace

// The initial colours and indicator name are set here to match isSelected. setSelected returns
// early when the value is unchanged, so it would not apply them at construction.
LayoutModeCard::LayoutModeCard(const QString& title, const QString& symbol, const QString& detail, bool isSelected,
                               QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_detail(detail)
    , m_selected(isSelected)
    , m_symbol(new LatSymbolView(symbol, 13, QFont::Normal, isSelected ? LatTheme::accent : LatTheme::muted))
    , m_indicator(new LatSymbolView(isSelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 13,
                                    QFont::Normal, isSelected ? LatTheme::accent : LatTheme::line))
{
    installAccessibleFactory();
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    // Expanding horizontally, so that cards in a row share its width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* titleText = new LatLabel(title, LatTheme::sans(13, QFont::Medium), LatTheme::ink);
    auto* detailText = new LatLabel(detail, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(m_symbol, 0, Qt::AlignVCenter);
    line->addWidget(titleText, 0, Qt::AlignVCenter);
    // The stretch pushes the indicator to the right end of the title line.
    line->addStretch(1);
    line->addWidget(m_indicator, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(detailText);
    // Keeps both lines at the top when the card is given more height than its content needs.
    column->addStretch(1);
    // The card takes every click; its pieces only draw.
    for (QWidget* piece : {static_cast<QWidget*>(m_symbol), static_cast<QWidget*>(titleText),
                           static_cast<QWidget*>(detailText), static_cast<QWidget*>(m_indicator)})
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Symbol and border colours are resolved while painting, so an appearance change needs only a
    // repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

// No-op on an unchanged value, so a refresh that repeats the current state neither repaints nor
// announces.
void LayoutModeCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_symbol->setColor(selected ? LatTheme::accent : LatTheme::muted);
    m_indicator->setName(selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    m_indicator->setColor(selected ? LatTheme::accent : LatTheme::line);
    update();
    // Sent after m_selected changes, because the accessible state reads isSelected when the reader
    // asks.
    LayoutChoice::announceChecked(this);
}

bool LayoutModeCard::showsFocusRing() const { return LayoutChoice::keyboardFocused(this); }

void LayoutModeCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    // Only an unselected card takes the hover fill; a selected card keeps its plain background.
    if (m_hovering && !m_selected)
        LatSurface::fill(p, r, cornerRadius, LatTheme::fillStrong);
    if (m_selected)
        LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::accent, 1.5);
    else
        LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::line, 1);
    if (showsFocusRing()) {
        // Inside the border, so that it shows on the selected card's accent edge too.
        const qreal inset = m_selected ? 1.5 : 1;
        // The radius shrinks by the same inset as the rectangle, so the ring follows the curve.
        // For example, a selected card draws its ring at radius 10 − 1.5 = 8.5.
        LatSurface::strokeBorder(p, r.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                 LayoutChoice::focusRingColor(this), LatTheme::focusRingWidth);
    }
}

bool LayoutModeCard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    // Hover is re-tested on every move, so moving into a rounded corner outside the curve ends the
    // hover even while the pointer is still inside the widget.
    case QEvent::HoverMove: setHovering(hitButton(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
    case QEvent::HoverLeave: setHovering(false); break;
    default: break;
    }
    return QAbstractButton::event(event);
}

void LayoutModeCard::keyPressEvent(QKeyEvent* event)
{
    if (!LayoutChoice::clickOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

bool LayoutModeCard::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel. For example, pos (0,0) becomes (0.5,0.5), which lies outside
    // a corner of radius 10, so it neither hovers nor clicks.
    return LatTheme::continuousRect(QRectF(rect()), cornerRadius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void LayoutModeCard::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Repaints only when the hover state actually changes.
    update();
}
