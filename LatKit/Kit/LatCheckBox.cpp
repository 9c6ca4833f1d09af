/*
 * Draws a check box by hand: a rounded box at the left, filled with the button colour and a check
 * stroke when checked or outlined when not, then the label beside it. It repaints whenever the
 * shared appearance changes, and the whole widget, label included, takes clicks.
 */
#include "Kit/LatCheckBox.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kBoxSide = 14;
constexpr qreal kBoxRadius = 4;
constexpr int kBoxGap = 7;
} // namespace

LatCheckBox::LatCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setFont(LatTheme::sans(13, QFont::Normal));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Colours are read from the theme while painting, so an appearance change needs just a
    // repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QSize LatCheckBox::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Width is box, gap and label advance, rounded up plus one pixel; for a 50.3-wide label,
    // ceil(14+7+50.3)+1 = 73. Height is the taller of box and text line.
    return {int(std::ceil(kBoxSide + kBoxGap + fm.horizontalAdvance(text()))) + 1,
            int(std::ceil(std::max(kBoxSide, fm.height())))};
}

// Clicks on the label count as well, not only on the box.
bool LatCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void LatCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    // The half-pixel x offset keeps the 1px border on pixel centres; the box is centred
    // vertically.
    const QRectF box(0.5, (height() - kBoxSide) / 2, kBoxSide, kBoxSide);
    if (isChecked()) {
        LatSurface::fill(p, box, kBoxRadius, LatTheme::buttonBg);
        QPainterPath check;
        check.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        check.lineTo(box.left() + 6, box.bottom() - 3.8);
        check.lineTo(box.right() - 3.2, box.top() + 4);
        QPen pen(QColor(LatTheme::buttonInk), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(check, pen);
    } else {
        LatSurface::fill(p, box, kBoxRadius, LatTheme::raised);
        LatSurface::strokeBorder(p, box, kBoxRadius, LatTheme::muted, 1);
    }
    // The pressed fill is laid over whichever look was drawn.
    if (isDown())
        LatSurface::fill(p, box, kBoxRadius, LatTheme::fillStrong);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        // The ring sits 1.5 outside the box, its radius grown by the same 1.5 so the corners stay
        // concentric.
        p.drawPath(LatTheme::continuousRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), kBoxRadius + 1.5));
    }
    p.setFont(font());
    p.setPen(QColor(LatTheme::ink));
    // The label takes the width left after the box and the gap.
    p.drawText(QRectF(kBoxSide + kBoxGap, 0, width() - kBoxSide - kBoxGap, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}
