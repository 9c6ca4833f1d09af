#pragma once

#include <QList>
#include <QRectF>
#include <functional>

class QPainter;

// The thin bar under the screen: every column as a bar and a marker where the screen is.
struct StripMinimap
{
    QList<double> ratios;
    int focused = 0;
    double offset = 0; // the screen's left edge, in screen widths

    static constexpr qreal width = 132;
    static constexpr qreal height = 12;
    static constexpr qreal inset = 3;
    static constexpr qreal spacing = 2;

    struct Geometry
    {
        QList<QRectF> bars;
        QRectF marker;
    };
    // Bars and marker within the minimap's own width x height frame.
    Geometry geometry() const;

    // Draws the minimap with its frame at `origin`; `focusOf(i)` is 0..1, how much bar i shows
    // the focus while it moves (without it, bar `focused` alone).
    void paint(QPainter& painter, QPointF origin, const std::function<qreal(int)>& focusOf = {}) const;
};
