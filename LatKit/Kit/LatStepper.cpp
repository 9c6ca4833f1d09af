/*
 * Turns a press, a key or a screen reader's request into a value kept within the range and emits
 * it through valueRequested, while setValue only stores, repaints and informs accessibility.
 * bodyRect centres the fixed body in the widget, and upRect, downRect, the mouse hit test and the
 * painting all work from it. m_pressed is set on a press and cleared on release or on an enabled
 * change; it only picks the half drawn darker. StepperAccessible reads the widget's state back for
 * a SpinBox and routes its actions through stepUp and stepDown.
 */
#include "Kit/LatStepper.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSurface.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Every query goes back to the live widget, so nothing here can fall out of step with it.
class StepperAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StepperAccessible(LatStepper* stepper) : QAccessibleWidget(stepper, QAccessible::SpinBox)
    {
        addControllingSignal(QStringLiteral("valueRequested(qint64)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return stepper()->locale().toString(stepper()->value());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names;
        // Disabled, neither step is offered, but the base widget's own actions still follow.
        if (stepper()->isEnabled()) {
            if (stepper()->canIncrement())
                names << increaseAction();
            if (stepper()->canDecrement())
                names << decreaseAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == increaseAction())
            stepper()->stepUp();
        else if (action == decreaseAction())
            stepper()->stepDown();
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override { return stepper()->value(); }
    // A value set here goes the way of the arrows: through valueRequested.
    void setCurrentValue(const QVariant& value) override
    {
        if (!stepper()->isEnabled())
            return;
        // A value is clamped before it is compared: with a range of 1 to 10, a request for 15 asks
        // for 10, and nothing is emitted if 10 is already shown. A variant that doesn't convert
        // gives 0, clamped like any other.
        const qint64 wanted = std::clamp(value.toLongLong(), stepper()->minimum(), stepper()->maximum());
        if (wanted != stepper()->value())
            emit stepper()->valueRequested(wanted);
    }
    QVariant maximumValue() const override { return stepper()->maximum(); }
    QVariant minimumValue() const override { return stepper()->minimum(); }
    QVariant minimumStepSize() const override { return stepper()->step(); }

private:
    LatStepper* stepper() const { return static_cast<LatStepper*>(widget()); }
};

QColor scaledAlpha(QColor color, qreal factor)
{
    // For the standard look, `muted` at full alpha and a factor of 0.5 comes out at alpha 0.5.
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

} // namespace

// The range can't be inverted and a step is at least 1: (5, 3, 0) gives a range of 5 to 5 with
// step 1, with both arrows off from the start at 5.
LatStepper::LatStepper(qint64 minimum, qint64 maximum, qint64 step, const Metrics& metrics, QWidget* parent)
    : QWidget(parent)
    , m_minimum(minimum)
    , m_maximum(std::max(minimum, maximum))
    , m_step(std::max<qint64>(step, 1))
    , m_metrics(metrics)
    , m_value(minimum)
{
    // The static makes the registration run once, at the first stepper built.
    static const LatAccessibleRegistration accessible{{"LatStepper", latAccessible<StepperAccessible, LatStepper>}};
    // Tab reaches it; a click leaves the focus where it was, as the switches do.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Colours are resolved at paint time, so an appearance change needs only a repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

// Room for the focus ring on every side: the standard 15 × 24 body asks for 19 × 28.
QSize LatStepper::sizeHint() const { return m_metrics.body + QSize(2 * focusRingRoom, 2 * focusRingRoom); }

void LatStepper::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
    // Only accessibility hears of the change; valueRequested is not emitted.
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

// With range 0 to 10 and step 3, value 9 steps up to 12, clamped to 10; a shown value of 15 steps
// down to 12, also clamped to 10.
qint64 LatStepper::incremented() const { return std::clamp(m_value + m_step, m_minimum, m_maximum); }

qint64 LatStepper::decremented() const { return std::clamp(m_value - m_step, m_minimum, m_maximum); }

void LatStepper::stepUp()
{
    if (isEnabled() && canIncrement())
        emit valueRequested(incremented());
}

void LatStepper::stepDown()
{
    if (isEnabled() && canDecrement())
        emit valueRequested(decremented());
}

// The window's WA_KeyboardFocusChange flag marks focus that last moved by keyboard, so a ring
// doesn't show after focus set by code or mouse.
bool LatStepper::showsFocusRing() const { return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange); }

QRectF LatStepper::bodyRect() const
{
    const QSizeF size(m_metrics.body);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QRect LatStepper::upRect() const
{
    const QRectF body = bodyRect();
    // Rounding out to whole pixels means the halves may share a row when the body sits on a
    // fractional offset.
    return QRectF(body.left(), body.top(), body.width(), body.height() / 2).toAlignedRect();
}

QRect LatStepper::downRect() const
{
    const QRectF body = bodyRect();
    return QRectF(body.left(), body.center().y(), body.width(), body.height() / 2).toAlignedRect();
}

void LatStepper::keyPressEvent(QKeyEvent* event)
{
    const bool spinBox = m_keys == Keys::spinBox;
    // The keypad modifier alone doesn't count, so the keypad's arrows still step in arrows mode.
    if (!spinBox && (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_PageUp:
        // In arrows mode Page Up leaves the switch and reaches the base handler, so a scrolling
        // page still scrolls.
        if (!spinBox)
            break;
        [[fallthrough]];
    case Qt::Key_Up:
        stepUp();
        event->accept();
        return;
    case Qt::Key_PageDown:
        if (!spinBox)
            break;
        [[fallthrough]];
    case Qt::Key_Down:
        stepDown();
        event->accept();
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void LatStepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF pos = event->position();
    const QRectF body = bodyRect();
    // A press beyond the body and its ring room is ignored so that it goes on to the parent.
    if (!body.adjusted(-focusRingRoom, -focusRingRoom, focusRingRoom, focusRingRoom).contains(pos)) {
        event->ignore();
        return;
    }
    // The half is set and drawn before the step is tried, so a press on an arrow that can't act
    // still darkens it.
    m_pressed = pos.y() < body.center().y() ? Half::up : Half::down;
    update();
    if (m_pressed == Half::up)
        stepUp();
    else
        stepDown();
    event->accept();
}

void LatStepper::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on any button's release, whatever was pressed.
    m_pressed = Half::none;
    update();
    event->accept();
}

void LatStepper::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A press cut short by disabling would otherwise leave its half darkened.
        m_pressed = Half::none;
        update();
    }
    QWidget::changeEvent(event);
}

void LatStepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This opacity covers everything drawn until the focus ring sets it back to 1.
    if (!isEnabled())
        p.setOpacity(LatTheme::disabledOpacity);
    const Metrics& m = m_metrics;
    const QRectF body = bodyRect();
    const QPainterPath shape = LatTheme::continuousRect(body, m.radius);
    p.fillPath(shape, QColor(m.fill));
    if (m_pressed != Half::none) {
        p.save();
        // Filling the whole rounded shape through the half's clip keeps the pressed half's outer
        // corners rounded.
        p.setClipRect(m_pressed == Half::up ? upRect() : downRect());
        p.fillPath(shape, QColor(LatTheme::fillStrong));
        p.restore();
    }
    LatSurface::strokeBorder(p, body, m.radius, LatTheme::line);
    // The divider stops 3 short of each side and is centred on the body's middle line.
    p.fillRect(QRectF(body.left() + 3, body.center().y() - m.dividerHeight / 2, body.width() - 6, m.dividerHeight),
               QColor(LatTheme::lineSoft));

    // A chevron in the middle of each half, a hair towards the divider.
    auto chevron = [&](const QRectF& half, bool up, bool active) {
        const QPointF c = half.center() + QPointF(0, up ? 0.5 : -0.5);
        // The ends sit 1.5 from the centre one way and the tip 1.5 the other, so the chevron is 3
        // high; the upper one's tip is above its ends and points up.
        const qreal dy = up ? 1.5 : -1.5;
        QPainterPath path;
        path.moveTo(c.x() - m.chevronHalfWidth, c.y() + dy);
        path.lineTo(c.x(), c.y() - dy);
        path.lineTo(c.x() + m.chevronHalfWidth, c.y() + dy);
        const QColor ink = active ? QColor(LatTheme::ink) : scaledAlpha(m.faintInk, m.faintAlpha);
        p.setPen(QPen(ink, m.chevronPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    chevron(QRectF(body.left(), body.top(), body.width(), body.height() / 2), true, canIncrement());
    chevron(QRectF(body.left(), body.center().y(), body.width(), body.height() / 2), false, canDecrement());

    if (showsFocusRing()) {
        p.setOpacity(1);
        // The ring lies 1 outside the body with its radius grown by 1, so it follows the body's
        // curve.
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::continuousRect(body.adjusted(-1, -1, 1, 1), m.radius + 1));
    }
}
