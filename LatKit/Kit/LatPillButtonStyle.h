#pragma once

#include "Core/Design/LatTheme.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>

class QPainter;

// The capsule button of the kit: `primary` is filled (`buttonBg`, `buttonHover` under the
// pointer, label `buttonInk`), `secondary` is outlined (clear, `fillStrong` under the pointer,
// a 1-pixel `line` border, label `ink`). Its metrics size the pill: the standard pill has its
// label in Geist 13 medium with 18 pixels on each side and is at least 34 high, drawn at
// opacity 0.8 while pressed; the compact one (the settings pages') is Geist 12 medium, 12 on
// each side, exactly 26 high, one line, 0.75 while pressed. Both draw at 0.4 while disabled,
// whatever else holds.
class LatPillButtonStyle
{
public:
    enum class Kind {
        primary,
        secondary,
    };

    // What a pill shows at one moment; `hover` runs from 0 (away) to 1 (under the pointer).
    struct State
    {
        qreal hover = 0;
        bool pressed = false;
        bool enabled = true;
    };

    struct Metrics
    {
        qreal fontSize;
        int horizontalPadding;
        int height;
        // true: exactly `height` high; false: at least `height`, taller for a taller label.
        bool fixedHeight;
        qreal pressedOpacity;
        // The label stays on one line, whatever line breaks its text holds.
        bool singleLine;

        QFont font() const;
        qreal opacity(const State& state) const;
    };
    static constexpr Metrics standard{13, 18, 34, false, 0.8, false};
    static constexpr Metrics compact{12, 12, 26, true, 0.75, true};

    constexpr explicit LatPillButtonStyle(Kind kind, const Metrics& metrics = standard) : kind(kind), metrics(metrics)
    {}
    const Kind kind;
    const Metrics metrics;

    static const LatPillButtonStyle latPrimary;
    static const LatPillButtonStyle latSecondary;

    // The standard metrics.
    static constexpr int horizontalPadding = standard.horizontalPadding;
    static constexpr int minimumHeight = standard.height;
    static constexpr qreal pressedOpacity = standard.pressedOpacity;
    static constexpr qreal disabledOpacity = 0.4;

    // The standard pill's font and opacity; a style's own come from its `metrics`.
    static QFont font();
    static qreal opacity(const State& state);

    QColor labelColor() const;
    // The fill at a hover amount, between the resting and the hovered colour.
    QColor fillColor(qreal hover) const;

    // The capsule: the pill's shape, and the area that takes clicks and hover.
    static QPainterPath shape(const QRectF& rect);
    // Draws the capsule of `rect` (fill, and the border for `secondary`) at the opacity that
    // this style's metrics give the state. The caller draws the label over it at the same opacity.
    void paintBackground(QPainter& painter, const QRectF& rect, const State& state) const;
};

inline constexpr LatPillButtonStyle LatPillButtonStyle::latPrimary{LatPillButtonStyle::Kind::primary};
inline constexpr LatPillButtonStyle LatPillButtonStyle::latSecondary{LatPillButtonStyle::Kind::secondary};
