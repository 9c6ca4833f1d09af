/*
 * Turns a palette colour into a QColor for one appearance.
 */
#include "Core/Design/LatColor.h"

#include "Core/Design/LatAppearance.h"

QColor LatColor::resolve(bool dark) const
{
    const quint32 rgb = dark ? m_dark : m_light;
    // Splits 0xRRGGBB into bytes: 0x336699 gives red 51, green 102, blue 153.
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    c.setAlphaF(float(dark ? m_darkAlpha : m_lightAlpha));
    return c;
}

QColor LatColor::resolve() const { return resolve(LatAppearance::shared().isDark()); }
