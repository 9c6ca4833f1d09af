#include "Onboarding/HowItWorksTabRule.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatHairline.h"
#include "Kit/LatSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <optional>

HowItWorksTabRule::HowItWorksTabRule(QWidget* parent) : LatHairline(parent)
{
    // The bar grows by a device pixel about 30 times a second. A see-through rule would make
    // each of those steps repaint the column, the page and the window beneath the slice; it
    // paints the window's colour under itself instead, so a step repaints the rule alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HowItWorksTabRule::setFill(std::optional<qreal> fill)
{
    if (fill == m_fill)
        return;
    const int before = filledPixels(m_fill);
    const int after = filledPixels(fill);
    m_fill = fill;
    if (before == after)
        return; // the bar fills by whole device pixels: most steps of its 7 s draw nothing new
    if (before < 0 || after < 0) {
        update();
        return;
    }
    // Only the slice that changed.
    const qreal dpr = devicePixelRatioF();
    const int left = int(std::floor(std::min(before, after) / dpr));
    const int right = int(std::ceil(std::max(before, after) / dpr));
    update(QRect(left, 0, std::max(right - left, 1), height()));
}

int HowItWorksTabRule::filledPixels(std::optional<qreal> fill) const
{
    if (!fill)
        return -1;
    return int(std::lround(width() * std::clamp(*fill, 0.0, 1.0) * devicePixelRatioF()));
}

void HowItWorksTabRule::paintEvent(QPaintEvent* event)
{
    // One painter for all three: a painter's start on a widget costs more than these fills.
    QPainter painter(this);
    painter.fillRect(event->rect(), LatTheme::bg.resolve());
    painter.fillRect(rect(), LatTheme::line); // the hairline, as LatHairline draws it
    if (m_fill)
        painter.fillRect(QRectF(0, 0, filledPixels(m_fill) / devicePixelRatioF(), height()), LatTheme::accent);
}
