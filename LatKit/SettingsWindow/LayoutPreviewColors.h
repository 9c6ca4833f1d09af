#pragma once

#include <QColor>
#include <QHash>
#include <cmath>

// The white of the Layout preview, in the few alphas the strip and its minimap draw with.
namespace LayoutPreviewColors {

inline QColor withAlpha(QRgb rgb, qreal alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(float(alpha));
    return c;
}

inline const QColor& white(qreal alpha)
{
    // A handful of fixed alphas, made once.
    static QHash<int, QColor> cache;
    const int key = int(std::lround(alpha * 1000));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, withAlpha(0xFFFFFF, alpha));
    return *it;
}

} // namespace LayoutPreviewColors
