/*
 * Paints the round remove button and limits its clicks to the circle. The fill and the colour of
 * the mark follow the hover progress that LatHoverButton supplies, and a focus ring is drawn just
 * inside the edge whenever it is shown.
 */
#include "SettingsWindow/AppRuleRemoveButton.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbols.h"

#include <QPainter>
#include <QPainterPath>

AppRuleRemoveButton::AppRuleRemoveButton(QWidget* parent) : LatHoverButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(tr("Remove rule"));
}

void AppRuleRemoveButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor clear(0, 0, 0, 0);
    // At zero hover progress the mix is fully transparent, so the filled disc is skipped.
    const QColor fill = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r);
    }
    p.setPen(QPen(LatTheme::line.resolve(), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1-pixel border lies wholly inside the widget rather than being
    // clipped at its edge.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    LatSymbols::paint(p, r, QStringLiteral("xmark"), 10, QFont::DemiBold,
                      LatTheme::mix(LatTheme::muted, LatTheme::accent, hoverProgress()));
    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    }
}

bool AppRuleRemoveButton::hitButton(const QPoint& pos) const
{
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    // Tests the centre of the pressed pixel, so a press in a corner of the square, outside the
    // circle, does not click.
    return circle.contains(QPointF(pos) + QPointF(0.5, 0.5));
}
