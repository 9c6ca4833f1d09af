/*
 * Paints the swipe demo's trackpad: a rounded panel with its label and, while the demo reports a
 * touch, a row of finger dots. The dots are moved sideways by the demo's shownFingerShift() and
 * shrink from 1.25 to 1 as touchAmount() rises. The widget keeps no state beside the demo pointer;
 * SwipeDemo repaints it on each animation step.
 */
#include "Onboarding/SwipeTrackpad.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/HowItWorksDemo.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPanel.h"
#include "Onboarding/SwipeDemo.h"

#include <QAccessible>
#include <QList>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// The mock-panel colours are fixed: the same in both appearances.
const QColor panelRaised = OnboardingPanel::raised.resolve(false);

qreal lerp(qreal from, qreal to, qreal t) { return from + (to - from) * t; }

// A picture to a screen reader, named by its widget: the trackpad.
void installAccessibility()
{
    // A static local, so the role is registered once however many trackpads are made.
    static const LatAccessibleRegistration registration{
        {"SwipeTrackpad", latAccessibleRole<QAccessible::Graphic>},
    };
}

} // namespace

SwipeTrackpad::SwipeTrackpad(SwipeDemo* demo) : QWidget(demo), m_demo(demo)
{
    installAccessibility();
    setAccessibleName(QStringLiteral("Trackpad"));
    // The pad never resizes: 112 by 84.
    setFixedSize(padSize);
    setFocusPolicy(Qt::NoFocus);
}

QList<QRectF> SwipeTrackpad::dotRects() const
{
    const int n = SwipeDemo::dotCount(m_demo->fingers());
    // For 3 dots: total is 3×12 + 2×6 = 48, so the first dot's left edge is 56 - 24 = 32.
    const qreal total = n * dotSize + (n - 1) * dotSpacing;
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(padSize)).center();
    QList<QRectF> rects;
    for (int k = 0; k < n; ++k) {
        // This tests the raw finger count, not the dot count. With more than five fingers the last
        // finger's index lies past the dots, so only the first dot sits 4 lower.
        const bool lowered = k == 0 || k == m_demo->fingers() - 1;
        rects.append(QRectF(centre.x() - total / 2 + k * (dotSize + dotSpacing),
                            centre.y() - dotSize / 2 + (lowered ? 4 : 0), dotSize, dotSize));
    }
    return rects;
}

void SwipeTrackpad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pad(QPointF(0, 0), QSizeF(padSize));
    LatSurface::fill(painter, pad, 12, panelRaised);
    LatSurface::strokeBorder(painter, pad, 12, LatTheme::panelLine, 1);

    // The dots are there only while the fingers touch.
    const qreal touch = m_demo->touchAmount();
    if (touch > 0) {
        painter.save();
        const QPointF centre = pad.center();
        // Scale 1.25 at a faint touch down to 1 at full touch; a touch of 0.5 gives 1.125.
        const qreal scale = lerp(1.25, 1.0, touch);
        // Moving to the pad centre plus the shift, scaling, and moving back scales the dots about
        // the centre and slides them sideways.
        painter.translate(centre.x() + m_demo->shownFingerShift(), centre.y());
        painter.scale(scale, scale);
        painter.translate(-centre);
        for (const QRectF& dot : dotRects()) {
            painter.setPen(Qt::NoPen);
            // Fill and ring both fade with the touch amount.
            painter.setBrush(latWhite(0.7 * touch));
            painter.drawEllipse(dot);
            // The ring: a circle 4 larger on every side, stroked 4 wide inside its edge.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(latWhite(0.2 * touch), 4));
            painter.drawEllipse(dot.adjusted(-2, -2, 2, 2));
        }
        painter.restore();
    }

    // Drawn after the dots, 7 above the bottom edge, so the label sits over them.
    static const QFont labelFont = LatTheme::sans(9.5, QFont::Medium);
    painter.setFont(labelFont);
    painter.setPen(QColor(LatTheme::panelMuted));
    painter.drawText(QRectF(0, 0, pad.width(), pad.height() - 7), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("Trackpad"));
}
