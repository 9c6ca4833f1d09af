#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <algorithm>
#include <cmath>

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

// WCAG's relative luminance of an opaque colour.
inline qreal latLuminance(const QColor& color)
{
    auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// WCAG's contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
inline qreal latContrast(const QColor& a, const QColor& b)
{
    const qreal la = latLuminance(a), lb = latLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether two colours differ in some channel (alpha too) by more than `tolerance` of 255.
inline bool latDiffers(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance
           || std::abs(a.blue() - b.blue()) > tolerance || std::abs(a.alpha() - b.alpha()) > tolerance;
}

// The runs of pixels that differ from `background` along a line of the image: down column `x`
// (latRunsDown) or across row `y` (latRunsAcross), from `from` to `to` (exclusive, -1 for the
// end); each run as its first pixel and its length.
inline QList<QPair<int, int>> latRunsAlong(const QImage& image, bool down, int line, const QColor& background,
                                           int from = 0, int to = -1, int tolerance = 2)
{
    QList<QPair<int, int>> runs;
    const int length = down ? image.height() : image.width();
    to = to < 0 ? length : std::min(to, length);
    for (int i = std::max(from, 0); i < to; ++i) {
        if (!latDiffers(down ? image.pixelColor(line, i) : image.pixelColor(i, line), background, tolerance))
            continue;
        if (!runs.isEmpty() && runs.last().first + runs.last().second == i)
            ++runs.last().second;
        else
            runs.append({i, 1});
    }
    return runs;
}
inline QList<QPair<int, int>> latRunsDown(const QImage& image, int x, const QColor& background, int from = 0,
                                          int to = -1, int tolerance = 2)
{
    return latRunsAlong(image, true, x, background, from, to, tolerance);
}
inline QList<QPair<int, int>> latRunsAcross(const QImage& image, int y, const QColor& background, int from = 0,
                                            int to = -1, int tolerance = 2)
{
    return latRunsAlong(image, false, y, background, from, to, tolerance);
}

// How many device pixels thick a one-point hairline is at `scale`: as many as fit in a point
// wherever it lies (a 1-point widget at 1.5× gets one device row or two, by its place).
inline int latHairlinePixels(qreal scale) { return std::max(1, int(std::floor(scale + 1e-6))); }
