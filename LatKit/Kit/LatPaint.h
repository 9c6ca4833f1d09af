#pragma once

#include <QColor>
#include <algorithm>

class QPainter;
class QRectF;
class QWidget;

// Small helpers that widgets drawing with the theme's tokens share.

// Repaints `widget` whenever the appearance (light or dark) changes: tokens are read at paint
// time, so a repaint is all a change needs.
void latRepaintOnAppearanceChange(QWidget* widget);

// `color` with its alpha multiplied by `opacity`, taken within 0 to 1 (an easing that overshoots
// gives a little more or less).
inline QColor latWithOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// White at `opacity` (0 to 1): the light marks drawn on the dark panels.
inline QColor latWhite(qreal opacity) { return latWithOpacity(QColor(Qt::white), opacity); }

// Strokes the outline of the capsule (fully rounded ends) that fills `rect`, all of the line
// inside it, so a thicker line doesn't grow past the shape it rings.
void latStrokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal width);
