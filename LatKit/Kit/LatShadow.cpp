/*
 * Draws soft drop shadows by nine-slicing a cached, blurred rounded rectangle. latBlur
 * approximates a Gaussian blur with three rounds of box blur, each a horizontal and then a
 * vertical running-sum pass. shadowPatch renders one small rounded rectangle for each blur, corner
 * and device pixel ratio, blurs it, and keeps it in a static cache that nothing shown clears.
 * latDrawShadow stretches the patch's edges around a rectangle of any size, leaves out the centre
 * piece, and fades the whole by alpha.
 */
#include "Kit/LatShadow.h"

#include "Core/Design/LatTheme.h"

#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <vector>

void latBlur(QImage& image, qreal sigma)
{
    // The passes read and write QRgb words directly, so the image must be in the 32-bit
    // premultiplied format.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    // Box radius from sigma: sigma 4 gives sqrt(65) ≈ 8.06, rounded to 8 and halved to r 4, a
    // 9-pixel window. Sigma 0 gives r 0, a one-pixel window that leaves the image unchanged.
    const int r = std::max(1, int(std::lround(std::sqrt(4 * sigma * sigma + 1)))) / 2;
    const int window = 2 * r + 1;
    std::vector<QRgb> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, count = horizontal ? h : w;
        for (int k = 0; k < count; ++k) {
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(k))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[k];
            };
            // The row or column is copied first because the pass overwrites pixels that the window
            // still needs.
            for (int i = 0; i < n; ++i)
                line[size_t(i)] = px(i);
            // Running sums: the window is primed with pixels -r to r, and each step drops the
            // oldest pixel and adds the next, so the cost per pixel does not depend on r. Pixels
            // past either end count as zero while the divisor stays the full window, so the edges
            // fade toward transparent.
            int sum[4] = {0, 0, 0, 0};
            auto add = [&](int i, int sign) {
                if (i < 0 || i >= n)
                    return;
                const QRgb v = line[size_t(i)];
                sum[0] += sign * qAlpha(v);
                sum[1] += sign * qRed(v);
                sum[2] += sign * qGreen(v);
                sum[3] += sign * qBlue(v);
            };
            for (int i = -r; i <= r; ++i)
                add(i, 1);
            for (int i = 0; i < n; ++i) {
                px(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
                add(i - r, -1);
                add(i + r + 1, 1);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

namespace {

// A blurred rounded rectangle, cut in nine: corners drawn as they are, edges stretched.
struct ShadowPatch
{
    QImage image;
    qreal margin = 0; // points from the rectangle's edge to the patch's edge
    qreal slice = 0;  // points of a corner piece
};

const ShadowPatch& shadowPatch(qreal blur, int corner, qreal dpr)
{
    static QHash<QList<int>, ShadowPatch> cache;
    // Blur is keyed in tenths and the ratio in hundredths, so values that round the same share a
    // patch.
    const QList<int> key{int(blur * 10), corner, int(dpr * 100)};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    ShadowPatch patch;
    // Leaves room around the shape for the blur to spread before it reaches the image's edge.
    patch.margin = std::ceil(blur * 1.5) + 1;
    patch.slice = patch.margin + std::ceil(corner * 1.53) + 1;
    // Two corner slices plus a 2-point middle strip, which is what gets stretched along the edges.
    const qreal side = 2 * patch.slice + 2;
    const int pixels = int(std::ceil(side * dpr));
    QImage image(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.fillPath(LatTheme::continuousRect(
                       QRectF(patch.margin, patch.margin, side - 2 * patch.margin, side - 2 * patch.margin), corner),
                   Qt::black);
    }
    // Sigma is half the blur, scaled to device pixels because the image is at device resolution.
    latBlur(image, blur / 2 * dpr);
    patch.image = image;
    return *cache.insert(key, patch);
}

} // namespace

void latDrawShadow(QPainter& painter, const QRectF& rect, qreal corner, qreal blur, qreal offset, qreal alpha)
{
    // A nearly invisible shadow returns before any patch is built.
    if (alpha <= 0.004)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const ShadowPatch& patch = shadowPatch(blur, int(std::lround(corner)), dpr);
    // The patch's margin is added on every side, and the whole is shifted down by offset.
    const QRectF target = rect.adjusted(-patch.margin, -patch.margin, patch.margin, patch.margin).translated(0, offset);
    // Corner pieces are capped at half the target, so a target narrower than two slices draws
    // shrunken corners with zero-width edges between them.
    const qreal sx = std::min(patch.slice, target.width() / 2), sy = std::min(patch.slice, target.height() / 2);
    const qreal full = patch.image.width();
    // The same slice in image pixels, capped at half the image.
    const qreal us = std::min(patch.slice * dpr, full / 2);
    const qreal xs[] = {target.left(), target.left() + sx, target.right() - sx, target.right()};
    const qreal ys[] = {target.top(), target.top() + sy, target.bottom() - sy, target.bottom()};
    const qreal uv[] = {0, us, full - us, full};
    painter.save();
    painter.setOpacity(painter.opacity() * alpha);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1)
                continue;
            const QRectF t(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            // Pieces left with no width or height by the capped slices are skipped.
            if (t.width() <= 0 || t.height() <= 0)
                continue;
            painter.drawImage(t, patch.image, QRectF(QPointF(uv[col], uv[row]), QPointF(uv[col + 1], uv[row + 1])));
        }
    painter.restore();
}
