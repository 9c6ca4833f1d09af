#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Blurs a premultiplied ARGB image in place with three box passes each way, close to a
// Gaussian of `sigma` pixels. Every channel is blurred, so a coloured picture softens and a
// black one stays black.
void latBlur(QImage& image, qreal sigma);

// A soft black shadow under an opaque continuous rounded rectangle (`rect`, `corner`): its
// blur radius `blur` (about two standard deviations), lowered by `offset`, at `alpha`. The
// blurred corner is made once per blur, corner and scale and stretched along the edges, so a
// rectangle of any size costs no blur; the middle, under the rectangle, is not drawn.
void latDrawShadow(QPainter& painter, const QRectF& rect, qreal corner, qreal blur, qreal offset, qreal alpha);
