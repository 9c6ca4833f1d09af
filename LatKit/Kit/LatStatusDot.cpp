#include "Kit/LatStatusDot.h"

#include "Kit/LatAccessibility.h"

#include "Core/Design/LatAppearance.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The status dot is a picture; unnamed (and the ring always) it is left out for a screen
// reader.
class StatusDotAccessible : public QAccessibleWidget
{
public:
    explicit StatusDotAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        if (widget()->accessibleName().isEmpty())
            s.invisible = true;
        return s;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"LatStatusDot", latAccessible<StatusDotAccessible>},
        {"LatStatusDotRing", latAccessible<StatusDotAccessible>},
    };
}

QEasingCurve cubic(const QPointF& control1, const QPointF& control2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(control1, control2, QPointF(1, 1));
    return curve;
}

bool motionAllowed() { return !LatReduceMotionService::shared().isOn(); }

} // namespace

// The ring, laid over the dot in the dot's parent so that it can grow past the dot's frame.
// It draws only outside the dot's own circle: to the eye it lies behind the dot.
class LatStatusDotRing : public QWidget
{
    Q_OBJECT
public:
    LatStatusDotRing(LatStatusDot* dot, QWidget* parent) : QWidget(parent), m_dot(dot)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_dot)
            return;
        const qreal size = m_dot->m_size;
        const QPointF centre = ringCentre();
        const qreal radius = m_dot->m_ringShown.radius();
        // The band between two circles, filled even-odd: no path subtraction per frame.
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addEllipse(centre, radius, radius);
        ring.addEllipse(centre, size / 2, size / 2);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_dot->m_ringShown.opacity());
        p.fillPath(ring, m_dot->m_color.resolve());
    }

public:
    QPointF ringCentre() const { return QRectF(m_dot->geometry()).center() - QPointF(pos()); }
    // What a ring of `radius` covers, with its antialiased edge.
    QRect ringBounds(qreal radius) const
    {
        const QPointF c = ringCentre();
        return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius).toAlignedRect().adjusted(-1, -1, 1, 1)
               & rect();
    }

private:
    QPointer<LatStatusDot> m_dot;
};

// The ease-out (0, 0)(0.58, 1).
const LatStatusDot::Pulse LatStatusDot::standardPulse{
    ringScale, ringOpacity, ringDurationMs, QPointF(0, 0), QPointF(0.58, 1), motionAllowed,
};

LatStatusDot::LatStatusDot(const LatColor& color, bool pings, qreal size, QWidget* parent)
    : LatStatusDot(standardPulse, color, pings, size, parent)
{}

LatStatusDot::LatStatusDot(const Pulse& pulse, const LatColor& color, bool pings, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_pulse(pulse)
    , m_color(color)
    , m_pings(pings)
    , m_size(size)
    , m_ringAnimation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    m_ringAnimation->setStartValue(0.0);
    m_ringAnimation->setEndValue(1.0);
    m_ringAnimation->setDuration(pulse.durationMs);
    m_ringAnimation->setEasingCurve(cubic(pulse.control1, pulse.control2));
    m_ringAnimation->setLoopCount(-1);
    connect(m_ringAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_ringProgress = v.toReal();
        ringMoved();
    });
    connect(&LatReduceMotionService::shared(), &LatReduceMotionService::changed, this, &LatStatusDot::restartRing);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        update();
        if (m_ring)
            m_ring->update();
    });
    adoptParent();
}

LatStatusDot::~LatStatusDot()
{
    m_ringAnimation->stop();
    delete m_ring.data();
}

QSize LatStatusDot::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void LatStatusDot::setColor(const LatColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    if (m_ring)
        m_ring->update();
}

void LatStatusDot::setPings(bool pings)
{
    if (pings == m_pings)
        return;
    m_pings = pings;
    restartRing();
}

bool LatStatusDot::isRingShown() const
{
    return m_ring && m_ring->isVisible() && m_ringAnimation->state() == QAbstractAnimation::Running;
}

LatStatusDot::RingFrame LatStatusDot::ringFrameAt(qreal progress, qreal dpr) const
{
    const qreal radius = m_size * (1 + (m_pulse.scale - 1) * progress) / 2;
    const qreal opacity = std::max(m_pulse.opacity * (1 - progress), 0.0);
    return {int(std::lround(radius * dpr * RingFrame::radiusSteps)), dpr,
            int(std::lround(opacity * RingFrame::opacitySteps))};
}

void LatStatusDot::ringMoved()
{
    if (!m_ring)
        return;
    // Most of a frame's cost is the repaint of everything under the ring, so a frame is asked
    // for only when the ring drawn would differ, and only around the ring: within a cycle it
    // grows, so its bounds hold the frame before; a new cycle also clears the last one.
    const RingFrame frame = ringFrameAt(m_ringProgress, m_ring->devicePixelRatioF());
    if (frame == m_ringShown)
        return;
    const QRect before = m_ring->ringBounds(m_ringShown.radius());
    m_ringShown = frame;
    m_ring->update(before | m_ring->ringBounds(frame.radius()));
}

void LatStatusDot::stopRing()
{
    m_ringAnimation->stop();
    m_ringProgress = 0;
    m_ringShown = ringFrameAt(0, m_ring ? m_ring->devicePixelRatioF() : 1);
    if (m_ring)
        m_ring->hide();
}

void LatStatusDot::restartRing()
{
    stopRing();
    if (!m_pings || !m_ring || !isVisible() || !m_pulse.plays())
        return;
    placeRing();
    m_ring->show();
    m_ring->raise();
    m_ringAnimation->start();
}

void LatStatusDot::placeRing()
{
    if (!m_ring)
        return;
    // Room for the ring at its largest and its antialiased edge.
    const int side = int(std::ceil(m_size * m_pulse.scale)) + 2;
    const QPointF centre = QRectF(geometry()).center();
    m_ring->setGeometry(int(std::floor(centre.x() - side / 2.0)), int(std::floor(centre.y() - side / 2.0)), side, side);
}

void LatStatusDot::adoptParent()
{
    QWidget* parent = parentWidget();
    if (parent == m_watchedParent && (m_ring || !parent))
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    stopRing();
    delete m_ring.data();
    m_watchedParent = parent;
    if (!parent)
        return;
    m_ring = new LatStatusDotRing(this, parent);
    parent->installEventFilter(this);
    placeRing();
    restartRing();
}

bool LatStatusDot::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange: adoptParent(); break;
    case QEvent::Show: restartRing(); break;
    case QEvent::Hide: stopRing(); break;
    case QEvent::Move:
    case QEvent::Resize: placeRing(); break;
    default: break;
    }
    return QWidget::event(event);
}

bool LatStatusDot::eventFilter(QObject* watched, QEvent* event)
{
    // A sibling added later would be stacked above the ring.
    if (watched == m_watchedParent && event->type() == QEvent::ChildAdded && m_ring
        && static_cast<QChildEvent*>(event)->child() != m_ring)
        m_ring->raise();
    return QWidget::eventFilter(watched, event);
}

void LatStatusDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    p.setPen(Qt::NoPen);
    p.setBrush(m_color.resolve());
    p.drawEllipse(centre, m_size / 2, m_size / 2);
}

#include "LatStatusDot.moc"
