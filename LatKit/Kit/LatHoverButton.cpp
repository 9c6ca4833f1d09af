/*
 * Tracks the hover inside the button's shape and animates a hover amount between 0 and 1. event()
 * turns hover events into setHovering(), which restarts the animation from the current amount.
 * Each animation value is stored in m_hoverProgress and triggers a repaint.
 */
#include "Kit/LatHoverButton.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"

#include <QHoverEvent>
#include <QKeyEvent>
#include <QVariantAnimation>

LatHoverButton::LatHoverButton(QWidget* parent) : QAbstractButton(parent), m_hoverAnimation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toReal();
        update();
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

bool LatHoverButton::showsFocusRing() const
{
    // Qt sets WA_KeyboardFocusChange on the window when the focus last moved by keyboard, so a
    // button focused by a click draws no ring.
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool LatHoverButton::isActivationKey(const QKeyEvent* event)
{
    // Keypad Enter carries KeypadModifier, which is masked out. Any other modifier rules the key
    // out.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void LatHoverButton::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool LatHoverButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: setHovering(hitButton(static_cast<QHoverEvent*>(event)->position().toPoint())); break;
    case QEvent::HoverLeave: setHovering(false); break;
    default: break;
    }
    return QAbstractButton::event(event);
}

bool LatHoverButton::hitButton(const QPoint& pos) const
{
    // Adding half a pixel tests each pixel at its centre against the capsule.
    return LatTheme::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void LatHoverButton::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hoverAnimation->stop();
    LatTheme::ease().applyTo(*m_hoverAnimation);
    // Starting from the current amount lets a reversal mid-fade carry on from where it is instead
    // of jumping.
    m_hoverAnimation->setStartValue(m_hoverProgress);
    m_hoverAnimation->setEndValue(hovering ? 1.0 : 0.0);
    m_hoverAnimation->start();
}
