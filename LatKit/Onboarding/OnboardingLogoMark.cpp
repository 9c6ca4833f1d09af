/*
 * Paints the three bars from bars() as continuous rounded rects, each in the colour at its own
 * opacity, centred in whatever size the layout gives; sizeHint asks for markWidth by the height.
 */
#include "Onboarding/OnboardingLogoMark.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingLogoMark", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
    };
}

} // namespace

OnboardingLogoMark::OnboardingLogoMark(qreal height, const LatColor& color, QWidget* parent)
    : QWidget(parent), m_height(height), m_color(color)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    latRepaintOnAppearanceChange(this);
}

QList<QPair<QRectF, qreal>> OnboardingLogoMark::bars(qreal height)
{
    const qreal h = height;
    const qreal gap = 0.13 * h;
    const qreal narrow = 0.32 * h;
    const qreal wide = 0.5 * h;
    // At h = 10: gap 1.3, narrow 3.2, wide 5, so the bars start at 0, 4.5 and 10.8 and the last
    // ends at 14, which is markWidth(10).
    return {
        {QRectF(0, 0, narrow, h), 0.35},
        {QRectF(narrow + gap, 0, wide, h), 1.0},
        {QRectF(narrow + gap + wide + gap, 0, narrow, h), 0.35},
    };
}

QSize OnboardingLogoMark::sizeHint() const { return {int(std::ceil(markWidth(m_height))), int(std::ceil(m_height))}; }

void OnboardingLogoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred, so a widget larger than its hint keeps the mark in the middle.
    const QPointF origin((width() - markWidth(m_height)) / 2, (height() - m_height) / 2);
    const QColor color = m_color;
    for (const auto& [bar, opacity] : bars(m_height))
        p.fillPath(LatTheme::continuousRect(bar.translated(origin), 0.1 * m_height), latWithOpacity(color, opacity));
}
