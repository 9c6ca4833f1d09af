/*
 * Defines the brand mark's three bars in units of height/16 and draws them in two ways. The static
 * paint() lets other widgets draw the mark at any origin. The widget itself centres the mark in
 * its own area. paint() takes each bar from bars() and fills it with the given colour, its alpha
 * scaled by that bar's opacity. The widget resolves its stored colour on every paint, so an
 * appearance change, which triggers update, is picked up.
 */
#include "Brand/LatLogoMark.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"

#include <QAccessible>
#include <QPainter>
#include <cmath>

namespace {

// Screen readers skip the mark: it carries no information of its own.
void installMarkAccessibleFactory()
{
    // A function-local static, so the accessibility factory is registered once, by the first mark
    // constructed, however many follow.
    static const LatAccessibleRegistration registration{
        {"LatLogoMark", latAccessiblePicture<LatAccessiblePicture::Hidden, QAccessible::NoRole>},
    };
}

} // namespace

LatLogoMark::LatLogoMark(qreal height, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_height(height), m_color(color)
{
    installMarkAccessibleFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

// The mark is 22 units of height/16, so a height of 16 gives a width of 22.
qreal LatLogoMark::markWidth(qreal height) { return height * 22 * 0.0625; }

std::array<LatLogoMark::Bar, 3> LatLogoMark::bars(qreal height)
{
    // With a height of 16, u is 1: the bars span x 0–5, 7–15 and 17–22, and each has a corner
    // radius of 1.5.
    const qreal u = height * 0.0625;
    return {{
        {QRectF(0, 0, 5 * u, height), 0.35, 1.5 * u},
        {QRectF(7 * u, 0, 8 * u, height), 1.0, 1.5 * u},
        {QRectF(17 * u, 0, 5 * u, height), 0.35, 1.5 * u},
    }};
}

void LatLogoMark::paint(QPainter& painter, const QPointF& origin, qreal height, const QColor& color)
{
    // Saving and restoring leaves the caller's painter without the antialiasing hint or any other
    // state set here.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Bar& bar : bars(height)) {
        QColor c = color;
        // The opacities multiply, so a colour at alpha 0.5 gives the outer bars 0.175.
        c.setAlphaF(float(color.alphaF() * bar.opacity));
        painter.fillPath(LatTheme::continuousRect(bar.rect.translated(origin), bar.radius), c);
    }
    painter.restore();
}

QSize LatLogoMark::sizeHint() const { return {int(std::ceil(markWidth(m_height))), int(std::ceil(m_height))}; }

void LatLogoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The offset centres the mark when the layout gives the widget more room than its size hint.
    const QPointF origin((width() - markWidth(m_height)) / 2, (height() - m_height) / 2);
    paint(p, origin, m_height, m_color.resolve());
}
