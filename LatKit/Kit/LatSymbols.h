#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

// The symbol images that the windows show beside rows, in buttons and in messages, named by
// their system-symbol names ("gearshape", "arrow.up.right"). Each name maps to a Lucide icon
// (or, where none fits, a small drawing of our own) drawn in one colour. A name that isn't in
// the table draws nothing.
class LatSymbols
{
public:
    LatSymbols() = delete;

    // Every name of the table, in table order.
    static QStringList names();
    static bool contains(const QString& name);

    // The side of the square that a symbol of `pointSize` fills, in device-independent
    // pixels. Like a glyph of that size, its drawing is about `pointSize` high.
    static qreal boxSide(qreal pointSize);

    // The symbol in `color`, in a square of boxSide(pointSize), with strokes as heavy as
    // `weight`, rendered for `devicePixelRatio`. Cached. A null pixmap for an unknown name.
    static QPixmap pixmap(const QString& name, qreal pointSize, QFont::Weight weight, const QColor& color,
                          qreal devicePixelRatio = 1);

    // Draws the symbol centred in `rect`; nothing for an unknown name.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, qreal pointSize, QFont::Weight weight,
                      const QColor& color);
};
