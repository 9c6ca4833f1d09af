/*
 * Paints a one-pixel separator through LatSurface::fillHairline in the line colour, and repaints
 * on appearance changes so the colour follows the theme.
 */
#include "Kit/LatHairline.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QPaintEvent>
#include <QPainter>

LatHairline::LatHairline(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LatHairline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fillHairline(p, rect(), LatTheme::line);
}
