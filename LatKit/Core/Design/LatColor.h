#pragma once

#include <QColor>
#include <QtGlobal>

// One colour of the palette: a light and a dark variant, each an sRGB value 0xRRGGBB with an
// alpha. It resolves against the current appearance each time it is read, so widgets keep the
// token and read it while painting; an appearance change then only needs a repaint.
class LatColor
{
public:
    constexpr LatColor(quint32 light, qreal lightAlpha, quint32 dark, qreal darkAlpha)
        : m_light(light), m_dark(dark), m_lightAlpha(lightAlpha), m_darkAlpha(darkAlpha)
    {}

    // The variant for a dark (true) or light (false) appearance.
    QColor resolve(bool dark) const;
    // The variant for the application's current appearance.
    QColor resolve() const;
    operator QColor() const { return resolve(); }

    friend constexpr bool operator==(const LatColor&, const LatColor&) = default;

private:
    quint32 m_light;
    quint32 m_dark;
    qreal m_lightAlpha;
    qreal m_darkAlpha;
};
