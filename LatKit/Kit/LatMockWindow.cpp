/*
 * Paints one mock window layer by layer, from shadow to border, with each amount clamped to 0..1
 * so a caller can animate between states. image renders the same painting into a clear
 * premultiplied image with a margin for the shadow. The helpers above give translucent black and
 * white and the thin band used for borders.
 */
#include "Kit/LatMockWindow.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

QColor black(qreal alpha) { return QColor::fromRgbF(0, 0, 0, float(alpha)); }
QColor white(qreal alpha) { return QColor::fromRgbF(1, 1, 1, float(alpha)); }

// The band `width` wide just inside a window's outline.
QPainterPath ring(const QRectF& rect, qreal width)
{
    // The odd-even fill of the outline plus an inset outline leaves only the band between them.
    // The inner radius shrinks by the band's width, never below zero; when the inset rect is
    // empty, the whole shape fills.
    QPainterPath path = LatTheme::continuousRect(rect, LatMockWindow::cornerRadius);
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (!inner.isEmpty())
        path.addPath(LatTheme::continuousRect(inner, std::max(LatMockWindow::cornerRadius - width, 0.0)));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace

QColor LatMockWindow::surface(bool dark, qreal focused)
{
    const QColor other = dark ? QColor(40, 39, 37) : QColor(230, 228, 224);
    const QColor front = dark ? QColor(53, 52, 50) : QColor(251, 251, 250);
    if (focused <= 0)
        return other;
    if (focused >= 1)
        return front;
    return LatTheme::mix(other, front, focused);
}

qreal LatMockWindow::lineTrailing(int line, int hue) { return qreal(((7 * line + 5 * hue) % 18 + 18) % 18) + 6; }

void LatMockWindow::paint(QPainter& painter, const QRectF& rect, bool dark) const
{
    const qreal f = std::clamp(focused, 0.0, 1.0);
    // The two shadows crossfade: the first is weighted by focus, the second by its absence.
    latDrawShadow(painter, rect, cornerRadius, 6, 2, 0.45 * f);
    latDrawShadow(painter, rect, cornerRadius, 3, 2, 0.25 * (1 - f));

    const QPainterPath shape = LatTheme::continuousRect(rect, cornerRadius);
    painter.fillPath(shape, surface(dark, f));

    // Title bar and body, inside the window.
    painter.save();
    // Filling the whole shape clipped to the bar's height tints only its top, with rounded top
    // corners; min stops the clip at a window shorter than the bar.
    painter.setClipRect(QRectF(rect.left(), rect.top(), rect.width(), std::min(titleBarHeight, rect.height())));
    painter.fillPath(shape, dark ? white(0.05) : black(0.035));
    painter.setClipRect(rect);
    const QColor idle = dark ? white(0.18) : black(0.15);
    constexpr qreal light = 3.5, lightSpacing = 2.5, lightInset = 5;
    for (int i = 0; i < 3; ++i) {
        const QColor lit = LatTheme::trafficLights[size_t(i)];
        const QColor c = f <= 0 ? idle : f >= 1 ? lit : LatTheme::mix(idle, lit, f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawEllipse(QRectF(rect.left() + lightInset + i * (light + lightSpacing),
                                   rect.top() + (titleBarHeight - light) / 2, light, light));
    }
    if (showsBody) {
        constexpr qreal bodyPadding = 6, lineHeight = 3, lineSpacing = 4;
        const QColor ink = dark ? white(0.08) : black(0.07);
        for (int line = 0; line < 4; ++line) {
            const qreal y = rect.top() + titleBarHeight + bodyPadding + line * (lineHeight + lineSpacing);
            // A line starting below the window ends the loop, while a line with no width left is
            // only skipped.
            if (y >= rect.bottom())
                break;
            const qreal w = rect.width() - 2 * bodyPadding - lineTrailing(line, hue);
            if (w <= 0)
                continue;
            painter.fillPath(LatTheme::capsule(QRectF(rect.left() + bodyPadding, y, w, lineHeight)), ink);
        }
    }
    painter.restore();

    const qreal dim = std::clamp(dimmed, 0.0, 1.0);
    if (dim > 0)
        painter.fillPath(shape, black(0.38 * dim));

    // The border, inside the shape: the accent outline fades in over the thin dark line. A
    // ring filled between two outlines costs far less than a stroke of the curves.
    const qreal outline = std::clamp(outlined, 0.0, 1.0) * f;
    // The outline counts only as far as the window is focused: outlined 1 at focused 0.5 draws the
    // dark line at alpha 0.125 and the accent at half its alpha.
    if (outline < 1)
        painter.fillPath(ring(rect, 0.5), black(0.25 * (1 - outline)));
    if (outline > 0) {
        QColor c = accent;
        c.setAlphaF(float(c.alphaF() * outline));
        painter.fillPath(ring(rect, 1.5), c);
    }
}

QImage LatMockWindow::image(QSizeF size, bool dark, qreal dpr) const
{
    const QSizeF full = size + QSizeF(2 * imageMargin, 2 * imageMargin);
    // The image is sized in device pixels: 100 × 60 at dpr 2 with margin 12 gives 248 × 168.
    QImage image((full * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(QPointF(imageMargin, imageMargin), size), dark);
    return image;
}
