/*
 * Shows one named symbol through LatSymbols at a fixed size: the size hint is the symbol's box
 * side rounded up to whole pixels. Each setter repaints only when its value changes, and an
 * appearance change repaints too.
 */
#include "Kit/LatSymbolView.h"

#include "Kit/LatSymbols.h"

#include "Core/Design/LatAppearance.h"

#include <QPainter>

LatSymbolView::LatSymbolView(const QString& name, qreal pointSize, QFont::Weight weight, const LatColor& color,
                             QWidget* parent)
    : QWidget(parent), m_name(name), m_pointSize(pointSize), m_weight(weight), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LatSymbolView::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void LatSymbolView::setColor(const LatColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize LatSymbolView::sizeHint() const
{
    const int side = int(std::ceil(LatSymbols::boxSide(m_pointSize)));
    return {side, side};
}

void LatSymbolView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The token is resolved here on every paint and not kept as a colour, so a repaint after an
    // appearance change picks up the new colour without storing anything.
    LatSymbols::paint(p, QRectF(rect()), m_name, m_pointSize, m_weight, m_color.resolve());
}
