/*
 * Two paint helpers: repainting a widget on appearance changes, and stroking a capsule outline
 * kept inside its rectangle.
 */
#include "Kit/LatPaint.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

void latRepaintOnAppearanceChange(QWidget* widget)
{
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

void latStrokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal width)
{
    // A pen is centred on the path, so insetting by half its width puts the stroke's outer edge on
    // rect.
    const qreal inset = width / 2;
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(LatTheme::capsule(rect.adjusted(inset, inset, -inset, -inset)));
}
