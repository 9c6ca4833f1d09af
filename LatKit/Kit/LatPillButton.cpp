/*
 * Lays out and paints a pill button from a style, its text and an optional symbol on either side.
 * The label is measured the same way for the size hint and at paint time, then centred over the
 * background that the style draws. When the style's metrics ask for a single line, line breaks
 * become spaces, and both measuring and drawing use that shown text. Hover progress, the pressed
 * flag and the enabled flag make up the state that the style turns into fill and opacity.
 */
#include "Kit/LatPillButton.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbols.h"
#include "Kit/LatTextPicture.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

LatPillButton::LatPillButton(const LatPillButtonStyle& style, const QString& text, QWidget* parent)
    : LatHoverButton(parent), m_style(style)
{
    setText(text);
    setFont(style.metrics.font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LatPillButton::setSymbol(const QString& name, qreal pointSize, QFont::Weight weight, Qt::Edge edge, int spacing)
{
    m_symbol = name;
    m_symbolSize = pointSize;
    m_symbolWeight = weight;
    m_symbolEdge = edge;
    m_symbolSpacing = spacing;
    // The symbol changes the label's width and maybe its height, so the layout hears of it before
    // the repaint.
    updateGeometry();
    update();
}

LatPillButtonStyle::State LatPillButton::drawState() const { return {hoverProgress(), isDown(), isEnabled()}; }

QString LatPillButton::shownText() const
{
    // Multi-line metrics leave the text untouched. Single-line ones replace each line or paragraph
    // break with a space, so "Save\nall" is measured and drawn as "Save all".
    if (!m_style.metrics.singleLine)
        return text();
    QString line = text();
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

QSizeF LatPillButton::labelSize() const
{
    qreal width = latTextAdvance(font(), shownText());
    qreal height = QFontMetricsF(font()).height();
    if (!m_symbol.isEmpty()) {
        const qreal side = LatSymbols::boxSide(m_symbolSize);
        // The spacing only counts when there is text to space the symbol from; a symbol alone is
        // just its box.
        width += side + (text().isEmpty() ? 0 : m_symbolSpacing);
        height = std::max(height, side);
    }
    return {width, height};
}

QSize LatPillButton::sizeHint() const
{
    const QSizeF label = labelSize();
    const QMargins m = contentsMargins();
    const LatPillButtonStyle::Metrics& metrics = m_style.metrics;
    // Example: a 60.3-wide label with standard metrics (padding 18) and no margins gives 61 + 36 =
    // 97.
    const int width = int(std::ceil(label.width())) + 2 * metrics.horizontalPadding + m.left() + m.right();
    // Compact pills ignore the label's height. Standard ones grow past their minimum when the
    // label plus the vertical margins is taller.
    const int height = metrics.fixedHeight
                           ? metrics.height
                           : std::max(metrics.height, int(std::ceil(label.height())) + m.top() + m.bottom());
    return {width, height};
}

void LatPillButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    const LatPillButtonStyle::State state = drawState();
    m_style.paintBackground(p, r, state);

    // The label gets the same state opacity that the background used; it is set here because
    // paintBackground restores the painter.
    p.setOpacity(m_style.metrics.opacity(state));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const QColor ink = m_style.labelColor();
    p.setPen(ink);

    const QSizeF label = labelSize();
    // Shifted by half the difference of the side margins, so the label centres in the content
    // area: left 10 and right 4 move it 3 to the right.
    qreal x = r.center().x() - label.width() / 2 + (contentsMargins().left() - contentsMargins().right()) / 2.0;
    const qreal cy = r.center().y();
    const QString shown = shownText();
    const qreal textWidth = latTextAdvance(font(), shown);
    auto drawSymbol = [&](qreal left) {
        const qreal side = LatSymbols::boxSide(m_symbolSize);
        LatSymbols::paint(p, QRectF(left, cy - side / 2, side, side), m_symbol, m_symbolSize, m_symbolWeight, ink);
    };
    const bool hasSymbol = !m_symbol.isEmpty();
    const qreal gap = hasSymbol && !text().isEmpty() ? m_symbolSpacing : 0;
    if (hasSymbol && m_symbolEdge == Qt::LeftEdge) {
        drawSymbol(x);
        x += LatSymbols::boxSide(m_symbolSize) + gap;
    }
    latDrawText(p, QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    x += textWidth;
    if (hasSymbol && m_symbolEdge != Qt::LeftEdge)
        drawSymbol(x + gap);

    if (showsFocusRing()) {
        // Along the capsule's edge, inside the pill: the layouts give it no room outside.
        p.setOpacity(1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        // Inset by half the ring's width so the whole stroke stays inside the capsule.
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawPath(LatPillButtonStyle::shape(r.adjusted(inset, inset, -inset, -inset)));
    }
}
