/*
 * Paints a checkable row, a box followed by its label, and registers a toggle accessible named by
 * that label. The size is the box, gap and label width, with ringRoom added on every side, so the
 * focus ring drawn outside the box stays inside the widget.
 */
#include "Onboarding/OnboardingCheckbox.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingToggleAccessible.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cmath>

namespace {

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingCheckbox",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* box = static_cast<OnboardingCheckbox*>(widget);
             // The accessible reads the label through the checkbox, so it names the row by its
             // current label.
             return new OnboardingToggleAccessible(box, box->label(), true);
         }},
    };
}

} // namespace

OnboardingCheckbox::OnboardingCheckbox(const QString& label, bool on, QWidget* parent)
    : LatHoverButton(parent), m_label(label)
{
    installAccessibleFactory();
    setCheckable(true);
    setChecked(on);
    setFont(labelFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont OnboardingCheckbox::labelFont() { return LatTheme::sans(12.5, QFont::Normal); }

QSize OnboardingCheckbox::sizeHint() const
{
    const QFontMetricsF fm(font());
    const qreal width = boxSide + gap + fm.horizontalAdvance(m_label);
    const qreal height = std::max(boxSide, fm.height());
    // Example: a label 60 wide with a font height of 16 gives 15 + 8 + 60 = 83 by 16, so the hint
    // is 87 × 20.
    return {int(std::ceil(width)) + 2 * ringRoom, int(std::ceil(height)) + 2 * ringRoom};
}

// The box is centred vertically and inset by ringRoom on the left, leaving room for the ring's
// outward reach.
QRectF OnboardingCheckbox::boxRect() const { return {qreal(ringRoom), (height() - boxSide) / 2, boxSide, boxSide}; }

bool OnboardingCheckbox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OnboardingCheckbox::changeEvent(QEvent* event)
{
    // Disabled rows paint at lower opacity, so a change in enabled state must repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    LatHoverButton::changeEvent(event);
}

void OnboardingCheckbox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const QRectF box = boxRect();
    if (isChecked()) {
        LatSurface::fill(p, box, boxRadius, LatTheme::buttonBg);
        LatSymbols::paint(p, box, QStringLiteral("checkmark"), 8.5, QFont::Bold, LatTheme::buttonInk);
    } else {
        LatSurface::strokeBorder(p, box, boxRadius, LatTheme::line);
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    const qreal left = box.right() + gap;
    p.drawText(QRectF(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               m_label);

    if (showsFocusRing()) {
        // The ring returns to full opacity so it stays clear even on a disabled row.
        p.setOpacity(1);
        // The ring's radius grows by the same ringRoom, so it stays concentric with the box's
        // corners.
        LatSurface::strokeBorder(p, box.adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom), boxRadius + ringRoom,
                                 palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth);
    }
}
