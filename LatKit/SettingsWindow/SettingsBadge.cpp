/*
 * Paints a fixed-size tag: the text centred on a rounded `chip` fill, with its width taken from
 * the text.
 */
#include "SettingsWindow/SettingsBadge.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

SettingsBadge::SettingsBadge(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setFont(LatTheme::sans(10, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    // Colours are resolved while painting, so an appearance change only needs a repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void SettingsBadge::setText(const QString& text)
{
    // An unchanged text skips the relayout and the repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The width follows the text, so the layout must ask for the size hint again.
    updateGeometry();
    update();
}

QSize SettingsBadge::sizeHint() const
{
    const QFontMetricsF fm(font());
    // Example: a text 23.4 wide gives ceil 24 + 2 × 5 = 34 wide, 16 high.
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * horizontalPadding, height};
}

void SettingsBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fill(p, QRectF(rect()), cornerRadius, LatTheme::chip);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::muted.resolve());
    p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}
