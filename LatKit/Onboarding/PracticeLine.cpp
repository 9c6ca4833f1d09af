/*
 * The line keeps its text and colour token, resolves the colour at paint time, and elides to the
 * width it is given. Appearance changes repaint it, and text changes also relayout it.
 */
#include "Onboarding/PracticeLine.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

namespace {

void repaintOnAppearance(QWidget* widget)
{
    // Repaints on every appearance change, because the colour token is resolved only inside
    // paintEvent.
    QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, widget, qOverload<>(&QWidget::update));
}

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"PracticeLine", latAccessibleRole<QAccessible::StaticText>},
    };
}

} // namespace

PracticeLine::PracticeLine(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    installAccessibleFactory();
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The accessible name is always the whole text, even while the painted line is cut.
    setAccessibleName(text);
    repaintOnAppearance(this);
}

void PracticeLine::setText(const QString& text)
{
    // An unchanged text returns early and skips the relayout.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hint follows the text's advance, so a new text must tell the layout.
    updateGeometry();
    update();
}

void PracticeLine::setColor(const LatColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PracticeLine::setUnderlined(bool underlined)
{
    QFont f = font();
    f.setUnderline(underlined);
    // Goes through setFont so that both the painting and sizeHint, which read font(), pick up the
    // underline.
    setFont(f);
}

// The same half-pixel allowance as paintEvent's elidedText, so this is true exactly when the
// painted text is cut.
bool PracticeLine::isElided() const { return QFontMetricsF(font()).horizontalAdvance(m_text) > width() + 0.5; }

QSize PracticeLine::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

// A zero minimum width lets layouts squeeze the line, which then elides, while its height stays
// one line.
QSize PracticeLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void PracticeLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color.resolve());
    const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width() + 0.5);
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
