#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

class QByteArray;
class QPainter;

// Draws `text` as QPainter::drawText(rect, flags, text) does, in the painter's font and pen,
// from a picture kept process-wide for the text, font, colour, flags and size: the windows show
// the same texts each time they open, and shaping them cost more than the rest of a frame.
void latDrawText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// QFontMetricsF(font).horizontalAdvance(text), remembered process-wide: size hints ask for it
// again and again while a window's layouts settle.
qreal latTextAdvance(const QFont& font, const QString& text);

// QFont::key() spells out every property of the font, which cost more than the measures it
// keyed. The few fonts the windows use are compared instead.
QString latFontKey(const QFont& font);

// Draws what `paint` draws within `rect` (a text in the painter's font and pen, clipped to the
// rectangle, as QPainter::drawText clips) from a picture kept for the text, its font, colour,
// `layout` (flags and the like), size and place within a device pixel. Shaping and laying out
// the texts was the largest part of a window's first frame, and every window that opens shows
// the same texts at the same sizes: copying a picture costs a fraction of it, and lays the
// same pixels. Returns false, drawing nothing, where a picture can't stand in: a painter that
// scales or rotates beyond the device's own ratio, or that composes other than over.
bool latDrawTextPicture(QPainter& painter, const QRectF& rect, const QString& text, const QString& fontKey,
                        const QByteArray& layout, const std::function<void(QPainter&)>& paint);
