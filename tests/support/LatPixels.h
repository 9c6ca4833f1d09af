#pragma once

#include <QColor>
#include <QImage>

// The colour of the picture's most opaque pixel: the ink that text or a mark is drawn in.
inline QColor latInkOf(const QImage& image)
{
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}
