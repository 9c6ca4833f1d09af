/*
 * Builds and paints one key cap. The constructor fixes its font, size policy and accessible name,
 * sizeHint derives a fixed box from the label's advance, and paintEvent fills the rounded chip,
 * strokes its border and centres the label. The cap repaints on every appearance change.
 */
#include "Kit/LatKeycap.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

LatKeycap::LatKeycap(const QString& label, QWidget* parent) : QWidget(parent), m_label(label)
{
    setFont(LatTheme::keycapFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QSize LatKeycap::sizeHint() const
{
    const QFontMetricsF fm(font());
    // For example, a label 10.3 wide gives ceil(10.3 + 14) = 25, which stays above the 24 minimum.
    const int width = int(std::ceil(fm.horizontalAdvance(m_label) + 2 * padding));
    const int height = int(std::ceil(fm.height()));
    return {std::max(width, minimumCapSize.width()), std::max(height, minimumCapSize.height())};
}

void LatKeycap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    LatSurface::fill(p, r, cornerRadius, LatTheme::chip);
    LatSurface::strokeBorder(p, r, cornerRadius, LatTheme::lineSoft);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    p.drawText(r, Qt::AlignCenter, m_label);
}
