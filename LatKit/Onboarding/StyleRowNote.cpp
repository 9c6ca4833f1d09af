/*
 * Draws a one-line note in the note font and a colour token, keeping its accessible name in spoken
 * words. `setNote` changes the text and the colour together and asks for a new layout only when
 * the text changes. Painting cuts the text at the right with an ellipsis when the widget is
 * narrower than its hint.
 */
#include "Onboarding/StyleRowNote.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cmath>

StyleRowNote::StyleRowNote(const QString& text, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(noteFont());
    setAccessibleName(onboardingSpokenText(text));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QFont StyleRowNote::noteFont() { return LatTheme::sans(10, QFont::Medium); }

void StyleRowNote::setNote(const QString& text, const LatColor& color)
{
    if (text == m_text && color == m_color)
        return;
    // Only the text sets the width in `sizeHint`, so a change of colour alone repaints without a
    // relayout.
    const bool resized = text != m_text;
    m_text = text;
    m_color = color;
    setAccessibleName(onboardingSpokenText(text));
    if (resized)
        updateGeometry();
    update();
}

QSize StyleRowNote::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Both sizes are rounded up, so the hint never comes out a fraction of a pixel too small for
    // the text.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
}

void StyleRowNote::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(QColor(m_color));
    p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width()));
}
