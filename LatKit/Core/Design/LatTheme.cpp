/*
 * Builds the theme's motions, fonts, corner paths and colour mix. The fonts go through LatFonts,
 * so a missing bundled face falls back to the system font. The two motions and the body and
 * key-cap fonts are built on first use and shared afterwards.
 */
#include "Core/Design/LatTheme.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Platform/ReduceMotion.h"

#include <QFontDatabase>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

const LatMotion& LatTheme::ease()
{
    static const LatMotion motion = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.22, 1.0), QPointF(0.36, 1.0), QPointF(1, 1));
        return LatMotion{curve, 500};
    }();
    return motion;
}

const LatMotion& LatTheme::spring() { return latSpring<450, 900>(); }

QFont LatTheme::sans(qreal size, QFont::Weight weight) { return LatFonts::font(QStringLiteral("Geist"), size, weight); }

QFont LatTheme::mono(qreal size, QFont::Weight weight)
{
    return LatFonts::font(QStringLiteral("Geist Mono"), size, weight);
}

QFont LatTheme::systemFont(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    // The desktop's general font may be italic; these glyphs are always drawn upright.
    font.setItalic(false);
    LatFonts::setSize(font, size);
    return font;
}

QFont LatTheme::titleFont(qreal size) { return sans(size, QFont::Medium); }

const QFont& LatTheme::bodyFont()
{
    // Built on the first call, after which every caller shares the same font.
    static const QFont font = sans(13, QFont::Normal);
    return font;
}

const QFont& LatTheme::keycapFont()
{
    static const QFont font = mono(12, QFont::Medium);
    return font;
}

QPainterPath LatTheme::continuousRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    // An empty rect gives an empty path, whatever the radius.
    if (rect.isEmpty())
        return path;
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    // The continuous corner leaves the straight edge 1.5287 radii before the corner.
    constexpr qreal reach = 1.52866483;
    // The curve needs 1.5287 radii of each edge, so it must fit in half the short side; e.g. 40×20
    // with radius 8 needs 12.2 > 10, so a plain rounded rect of radius 8 (capped at 10) is used.
    if (radius * reach > half) {
        const qreal r = std::min(radius, half);
        path.addRoundedRect(rect, r, r);
        return path;
    }

    // Each corner: three cubic segments from the incoming edge to the outgoing one. A point
    // (a, b) lies a radii back along the incoming edge and b radii along the outgoing one.
    struct Corner
    {
        QPointF at;
        QPointF back; // unit vector from the corner back along the incoming edge
        QPointF out;  // unit vector from the corner along the outgoing edge
    };
    // Clockwise on screen (y grows downward), starting at the top right, so each corner's outgoing
    // edge is the next corner's incoming one.
    const Corner corners[] = {
        {rect.topRight(), {-1, 0}, {0, 1}},
        {rect.bottomRight(), {0, -1}, {-1, 0}},
        {rect.bottomLeft(), {1, 0}, {0, -1}},
        {rect.topLeft(), {0, 1}, {1, 0}},
    };
    auto point = [radius](const Corner& c, qreal a, qreal b) { return c.at + radius * (a * c.back + b * c.out); };

    path.moveTo(point(corners[3], 0, reach)); // the top edge, just after the top-left corner
    for (const Corner& c : corners) {
        path.lineTo(point(c, reach, 0));
        path.cubicTo(point(c, 1.08849323, 0), point(c, 0.86840689, 0), point(c, 0.63149399, 0.07491100));
        // The middle segment is mirrored across the corner's diagonal, so the corner is symmetric.
        path.cubicTo(point(c, 0.37282392, 0.16905899), point(c, 0.16905899, 0.37282392),
                     point(c, 0.07491100, 0.63149399));
        path.cubicTo(point(c, 0, 0.86840689), point(c, 0, 1.08849323), point(c, 0, reach));
    }
    path.closeSubpath();
    return path;
}

QPainterPath LatTheme::capsule(const QRectF& rect)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

QColor LatTheme::mix(const QColor& from, const QColor& to, qreal t)
{
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    const qreal fa = from.alphaF(), ta = to.alphaF();
    const qreal a = fa + (ta - fa) * t;
    // Both ends clear at this t: returning early avoids dividing by zero.
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    // Interpolates premultiplied channels and divides by the mixed alpha; e.g. clear black to
    // opaque red at t 0.5 gives red 1.0 at alpha 0.5, not dark red.
    auto channel = [&](qreal f, qreal g) { return ((f * fa) + (g * ta - f * fa) * t) / a; };
    QColor c;
    c.setRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
              float(channel(from.blueF(), to.blueF())), float(a));
    return c;
}
