/*
 * Turns column width ratios into bars laid out side by side, with a marker one screen wide placed
 * at the scroll offset. paint draws a capsule background, tints each bar between idle and accent
 * by how focused it is, then outlines the marker.
 */
#include "SettingsWindow/StripMinimap.h"

#include "Core/Design/LatTheme.h"
#include "SettingsWindow/LayoutPreviewColors.h"

#include <QPainter>
#include <QSizeF>
#include <algorithm>
#include <numeric>

StripMinimap::Geometry StripMinimap::geometry() const
{
    const qsizetype n = ratios.size();
    // The 0.01 floor keeps the divisions finite when the list is empty or every ratio is zero.
    const double total = std::max(std::accumulate(ratios.begin(), ratios.end(), 0.0), 0.01);
    const double inner = width - 2 * inset;
    // One screen out of the total width: with an inner width of 126 and a total of 3, the marker
    // is 42 wide; it never exceeds the inner width.
    const double vw = std::min(inner / total, inner);
    // With offset 1.5 and total 3 the marker starts at 63, clamped into 0..84 so it stays inside.
    const double vx = std::min(std::max(offset / total * inner, 0.0), inner - vw);
    // n bars leave n-1 gaps: six bars give 126 - 10 = 116 to share.
    const double bw = n == 0 ? inner : inner - double(n - 1) * spacing;

    Geometry g;
    double x = inset;
    for (double ratio : ratios) {
        // The 2-pixel floor keeps tiny columns visible, though the bars may then run past the
        // inner width.
        const double w = std::max(ratio * bw / total, 2.0);
        g.bars.append(QRectF(x, inset, w, height - 2 * inset));
        x += w + spacing;
    }
    g.marker = QRectF(vx + inset, 1, vw, height - 2);
    return g;
}

void StripMinimap::paint(QPainter& painter, QPointF origin, const std::function<qreal(int)>& focusOf) const
{
    const Geometry g = geometry();
    painter.fillPath(LatTheme::capsule(QRectF(origin, QSizeF(width, height))), LayoutPreviewColors::white(0.08));
    const QColor idle = LayoutPreviewColors::white(0.3);
    const QColor accent = LatTheme::panelAccent;
    for (int i = 0; i < g.bars.size(); ++i) {
        // Without focusOf, only the bar at focused gets the full accent.
        const qreal f = std::clamp(focusOf ? focusOf(i) : (i == focused ? 1.0 : 0.0), 0.0, 1.0);
        const QColor c = f <= 0 ? idle : f >= 1 ? accent : LatTheme::mix(idle, accent, f);
        painter.fillPath(LatTheme::continuousRect(g.bars[i].translated(origin), 1.5), c);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(LayoutPreviewColors::white(0.9), 1));
    painter.drawPath(LatTheme::continuousRect(g.marker.translated(origin).adjusted(0.5, 0.5, -0.5, -0.5), 2.5));
}
