/*
 * Draws the brand mark followed by the product name as one fixed-size widget, both in the theme's
 * ink colour and centred on the widget's vertical middle. sizeHint and paintEvent derive the same
 * layout from the font size: the mark is 16/15 of it high, then a gap of 9/15 of it, then the
 * text. For a size of 15 that is a 16-high, 22-wide mark and text starting at x 31. The widget
 * repaints whenever the shared appearance changes, and nameFont is static so other code can
 * measure the same text.
 */
#include "Brand/LatLogo.h"

#include "Brand/LatLogoMark.h"

#include "Core/App/LatApp.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Core/Design/LatTheme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

const QString kProductName = QStringLiteral("Lattimo");

} // namespace

LatLogo::LatLogo(qreal fontSize, QWidget* parent) : QWidget(parent), m_size(fontSize)
{
    setFont(nameFont(fontSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The widget as a whole is announced by the product name.
    setAccessibleName(LatApp::name());
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QFont LatLogo::nameFont(qreal fontSize)
{
    QFont font = LatTheme::sans(fontSize, QFont::Medium);
    // Tracking is -2% of the size, so a size of 15 pulls each character in by 0.3 pixels.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.02 * fontSize);
    return font;
}

QSize LatLogo::sizeHint() const
{
    const qreal markHeight = 16 * m_size / 15;
    const QFontMetricsF fm(font());
    const qreal width = LatLogoMark::markWidth(markHeight) + 9 * m_size / 15 + fm.horizontalAdvance(kProductName);
    const qreal height = std::max(markHeight, fm.height());
    // Rounding up keeps a fractional width or height from clipping the text, and the width gets
    // one more pixel on top.
    return {int(std::ceil(width)) + 1, int(std::ceil(height))};
}

void LatLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor ink = LatTheme::ink.resolve();
    const qreal markHeight = 16 * m_size / 15;
    // Both the mark and the text are centred on this line, so extra height from the layout stays
    // balanced above and below.
    const qreal cy = height() / 2.0;
    LatLogoMark::paint(p, QPointF(0, cy - markHeight / 2), markHeight, ink);

    const QFontMetricsF fm(font());
    const qreal x = LatLogoMark::markWidth(markHeight) + 9 * m_size / 15;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(ink);
    // The baseline sits at the centre, minus half the line height, plus the ascent, so the text's
    // full line box is centred rather than its baseline.
    p.drawText(QPointF(x, cy - fm.height() / 2 + fm.ascent()), kProductName);
}
