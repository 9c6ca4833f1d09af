/*
 * Draws and animates a two-state switch whose knob position m_knob runs from 0 (off) to 1 (on).
 * Check changes arrive through two hooks. nextCheckState handles the user's flip and asks for a
 * spring slide; checkStateSet handles setChecked and asks for an immediate move. moveKnob chooses
 * between sliding and jumping. paintEvent reads m_knob to place the knob and to blend the track
 * and knob colours.
 */
#include "Onboarding/OnboardingSwitch.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatPaint.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingToggleAccessible.h"

#include <QPainter>
#include <QString>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

namespace {

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingSwitch",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* toggle = static_cast<OnboardingSwitch*>(widget);
             // The accessible interface is given the label when it is created.
             return new OnboardingToggleAccessible(toggle, toggle->label(), false);
         }},
    };
}

} // namespace

OnboardingSwitch::OnboardingSwitch(const QString& label, bool on, QWidget* parent)
    : LatHoverButton(parent), m_label(label), m_slide(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setCheckable(true);
    setChecked(on);
    // The knob is placed directly so that it matches `on` at construction without animating.
    m_knob = on ? 1 : 0;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setObjectName(QStringLiteral("slide"));
    // Each animation step stores the new position and repaints.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_knob = value.toReal();
        update();
    });
}

bool OnboardingSwitch::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

// Only the user's flip slides (a click flips through nextCheckState() alone); the page's
// setChecked() puts the knob in place.
void OnboardingSwitch::nextCheckState()
{
    LatHoverButton::nextCheckState();
    moveKnob(true);
}

void OnboardingSwitch::checkStateSet()
{
    LatHoverButton::checkStateSet();
    moveKnob(false);
}

void OnboardingSwitch::moveKnob(bool slide)
{
    const qreal target = isChecked() ? 1 : 0;
    // A slide already running toward the same end is left to finish rather than restarted.
    if (slide && isSliding() && m_slide->endValue().toReal() == target)
        return;
    m_slide->stop();
    // When not sliding, when hidden, or under reduce motion, the knob is put at its end at once
    // and repainted.
    if (!slide || !isVisible() || OnboardingMotion::reduceMotion()) {
        m_knob = target;
        update();
        return;
    }
    LatTheme::spring().applyTo(*m_slide, LatMotion::ReduceMotion::honour);
    // Starting from the current m_knob lets a flip made mid-slide turn back from where the knob
    // is.
    m_slide->setStartValue(m_knob);
    m_slide->setEndValue(target);
    m_slide->start();
}

void OnboardingSwitch::changeEvent(QEvent* event)
{
    // Enabling or disabling changes the drawn opacity, so the switch repaints.
    if (event->type() == QEvent::EnabledChange)
        update();
    LatHoverButton::changeEvent(event);
}

void OnboardingSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    // The track is centred, so a widget larger than 34 × 20 draws it in the middle.
    const QRectF track(QPointF((width() - switchSize.width()) / 2.0, (height() - switchSize.height()) / 2.0),
                       QSizeF(switchSize));
    // The spring may swing a hair past either end: the colours stop there, the knob stays in.
    const qreal on = std::clamp(m_knob, 0.0, 1.0);
    p.fillPath(LatTheme::capsule(track), LatTheme::mix(LatTheme::chip, LatTheme::buttonBg, on));

    // With 34 × 20 and an inset of 2, the knob is 16 across and travels 34 − 4 − 16 = 14, from 2
    // to 16 past the track's left edge.
    const qreal diameter = track.height() - 2 * knobInset;
    const qreal travel = track.width() - 2 * knobInset - diameter;
    const QRectF knob(track.left() + knobInset + travel * on, track.top() + knobInset, diameter, diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(LatTheme::mix(LatTheme::raised, LatTheme::buttonInk, on));
    p.drawEllipse(knob);
    p.setPen(QPen(LatTheme::lineSoft.resolve(), 1));
    p.setBrush(Qt::NoBrush);
    // The border is inset half a pixel so the 1-pixel stroke stays inside the knob's rectangle.
    p.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));

    if (showsFocusRing()) {
        // The focus ring is drawn at full opacity, even when the switch is disabled.
        p.setOpacity(1);
        latStrokeCapsuleInside(p, track, palette().color(QPalette::Active, QPalette::Highlight),
                               LatTheme::focusRingWidth);
    }
}
