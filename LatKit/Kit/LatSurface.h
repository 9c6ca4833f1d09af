#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>

class QImage;
class QPainter;

// The building blocks that give the settings, onboarding, About and feedback windows one look:
// the card and panel surfaces, the window background, the eyebrow, title and hairline, and the
// key cap. Every colour is a LatTheme token read while painting, so an appearance change
// recolours them in place.

// Painting the surfaces, for widgets that draw themselves.
namespace LatSurface {
// Fills the continuous rounded rectangle of `rect` and `radius`.
void fill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// Strokes the same shape inside its edge: the line never spills out of the shape.
void strokeBorder(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1);
// Fills `rect` with `color` (a translucent colour too) as QPainter::fillRect does, in bands
// small enough that Qt keeps the fill on this thread.
void fillRect(QPainter& painter, const QRectF& rect, const QColor& color);
// Draws `image` with its top left at `at` in bands of at most 64 of its rows, for the same
// reason: the hand-offs of a taller picture cost more than the copy.
void drawImageInBands(QPainter& painter, const QPointF& at, const QImage& image);
// Fills a hairline: `line` is a horizontal line (wider than high) or a vertical one. Its ends
// and its top (left) edge go to the nearest device pixel, or with `fromEnd` its bottom (right)
// edge, as for a line along a widget's far side; it is as many whole device pixels thick as fit
// in its thickness wherever it lies (at least one: one at 1.5×, two at 2×). Filled plainly, a
// 1-pixel line at 1.5× covers one device row here and two there.
void fillHairline(QPainter& painter, const QRectF& line, const QColor& color, bool fromEnd = false);
// Device pixels per pixel of the painter: its own scale while it only scales and moves, else its
// device's ratio. A picture kept for a widget is drawn at this scale: a widget rendered into an
// image of another ratio than its screen's (a grab, a fade's snapshot) paints at the image's.
qreal deviceScale(const QPainter& painter);
// `raised` with a 1-pixel `line` border.
void paintCard(QPainter& painter, const QRectF& rect, qreal radius);
// `panel` with a 1-pixel `panelLine` border; dark in both appearances.
void paintPanel(QPainter& painter, const QRectF& rect, qreal radius);
} // namespace LatSurface

// Surfaces for existing widgets. Each draws behind the widget's content (the border over it)
// for as long as the widget lives, and returns the widget. Applying another surface to the
// same widget replaces the first.
QWidget* latCard(QWidget* view, qreal cornerRadius);
QWidget* latGlassCard(QWidget* view, qreal cornerRadius); // the same as latCard
QWidget* latPanel(QWidget* view, qreal cornerRadius);
QWidget* latWindowBackground(QWidget* view);
