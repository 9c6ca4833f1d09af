/*
 * Turns a pill style's kind and metrics into a font, an opacity, colours and a painted background.
 * Opacity checks the enabled flag before the pressed one, and the fill is a blend from the resting
 * to the hovered colour by the hover amount.
 */
#include "Kit/LatPillButtonStyle.h"

#include "Core/Design/LatTheme.h"

#include <QPainter>

QFont LatPillButtonStyle::Metrics::font() const { return LatTheme::sans(fontSize, QFont::Medium); }

qreal LatPillButtonStyle::Metrics::opacity(const State& state) const
{
    if (!state.enabled)
        return disabledOpacity;
    return state.pressed ? pressedOpacity : 1.0;
}

QFont LatPillButtonStyle::font() { return standard.font(); }

qreal LatPillButtonStyle::opacity(const State& state) { return standard.opacity(state); }

QColor LatPillButtonStyle::labelColor() const
{
    return kind == Kind::primary ? LatTheme::buttonInk.resolve() : LatTheme::ink.resolve();
}

QColor LatPillButtonStyle::fillColor(qreal hover) const
{
    if (kind == Kind::primary)
        return LatTheme::mix(LatTheme::buttonBg, LatTheme::buttonHover, hover);
    // Secondary rests fully transparent, so at hover 0 the fill's alpha is 0 and paintBackground
    // skips the fill.
    return LatTheme::mix(QColor(0, 0, 0, 0), LatTheme::fillStrong, hover);
}

QPainterPath LatPillButtonStyle::shape(const QRectF& rect) { return LatTheme::capsule(rect); }

void LatPillButtonStyle::paintBackground(QPainter& painter, const QRectF& rect, const State& state) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's current opacity, so a caller's own fade still applies; save
    // and restore keep it from leaking into the label.
    painter.setOpacity(painter.opacity() * metrics.opacity(state));
    const QPainterPath capsule = shape(rect);
    const QColor fill = fillColor(state.hover);
    if (fill.alpha() > 0)
        painter.fillPath(capsule, fill);
    if (kind == Kind::secondary) {
        QPen pen(LatTheme::line.resolve(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The 1-pixel border is inset by half a pixel so its stroke lies on whole pixels inside
        // the capsule.
        painter.drawPath(shape(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    painter.restore();
}
