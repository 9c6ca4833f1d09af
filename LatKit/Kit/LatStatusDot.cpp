#include "Kit/LatStatusDot.h"

#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"

#include "Core/Design/LatAppearance.h"
#include "Platform/ReduceMotion.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The status dot is a picture; unnamed (and the ring always) it is left out for a screen
// reader.
void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"LatStatusDot", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
        {"LatStatusDotRing", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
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
//
// A see-through widget makes every frame repaint each widget beneath it (the card, the texts,
// the dot), which costs far more than the ring. So once the ring has run a frame it keeps a
// picture of what lies beneath it and, while that picture is whole and opaque, is itself
// opaque: a frame then paints the ring alone. The picture is taken again when anything
// beneath paints next to or under it, when the ring moves, and when colours change; until
// then, and over anything see-through (a window without a background of its own), the ring
// stays see-through.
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

    QPointF ringCentre() const { return QRectF(m_dot->geometry()).center() - QPointF(pos()); }
    // What a ring of `radius` covers, with its antialiased edge.
    QRect ringBounds(qreal radius) const
    {
        const QPointF c = ringCentre();
        return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius).toAlignedRect().adjusted(-1, -1, 1, 1)
               & rect();
    }

    bool hasBackdrop() const { return m_backdropFresh; }
    // Opaque over its picture: a frame paints the ring alone.
    bool coversBeneath() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

    // The picture no longer fits: see-through until the next frame takes another. Not from
    // within a paint.
    void dropBackdrop()
    {
        m_backdropFresh = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // Takes the picture of what lies beneath and turns opaque over it (see-through again if
    // anything beneath is see-through). Not from within a paint.
    void takeBackdrop()
    {
        const bool wasOpaque = testAttribute(Qt::WA_OpaquePaintEvent);
        const qreal dpr = devicePixelRatioF();
        // The ring itself draws nothing meanwhile and lets all beneath it be drawn; every
        // widget that paints before it lies beneath and is watched from now on. The picture
        // comes from the nearest widget down the ring's ancestry that covers the square with
        // opaque pixels by itself (a card, a panel): whatever lies below that is hidden, and
        // drawing a whole window's tree for a small square costs more than the ring's frames.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        m_taking = true;
        QWidget* from = m_root && m_root->isAncestorOf(this) ? m_root.data() : parentWidget();
        QImage picture;
        QList<QPointer<QWidget>> beneath;
        bool opaque = false;
        for (; from; from = from->parentWidget()) {
            picture = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(dpr);
            picture.fill(Qt::transparent);
            PaintedWidgets painted(this);
            {
                QPainter painter(&picture);
                from->render(&painter, QPoint(), QRegion(QRect(mapTo(from, QPoint(0, 0)), size())),
                             QWidget::DrawChildren);
            }
            beneath = painted.widgets;
            opaque = isOpaque(picture);
            if (opaque || from->isWindow())
                break;
        }
        m_taking = false;
        m_root = from;
        watch(beneath);
        const bool same = wasOpaque == opaque && picture == m_backdrop;
        m_backdrop = picture;
        m_backdropFresh = true;
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        // What is on screen already shows this picture when it is the one before.
        if (!same)
            update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_dot || m_taking)
            return;
        QPainter p(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            // A grab at a larger scale than the screen's (a 2x picture of the window) scales
            // the picture up: smoothly, not in blocks.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const qreal dpr = m_backdrop.devicePixelRatio();
            const QRect area = event->rect();
            p.drawImage(QRectF(area), m_backdrop, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
        }
        const qreal size = m_dot->m_size;
        const QPointF centre = ringCentre();
        const qreal radius = m_dot->m_ringShown.radius();
        // The band between two circles, filled even-odd: no path subtraction per frame.
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addEllipse(centre, radius, radius);
        ring.addEllipse(centre, size / 2, size / 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_dot->m_ringShown.opacity());
        // A few rows at a time: every pixel of an antialiased edge is a span of its own, and
        // Qt hands a fill of more than about 96 spans to its thread pool, whose hand-offs
        // cost more than this whole ring.
        const QColor color = m_dot->m_color.resolve();
        const QRect area = event->rect() & ringBounds(radius);
        const int band = std::max(1, int(4 / devicePixelRatioF()));
        for (int top = area.top(); top <= area.bottom(); top += band) {
            p.save();
            p.setClipRect(QRect(area.left(), top, area.width(), std::min(band, area.bottom() - top + 1)));
            p.fillPath(ring, color);
            p.restore();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget beneath painting under or beside the opaque ring (the part under it is left
        // out of its paint) has changed what the picture shows. (Beneath a see-through ring,
        // the ring's own frames paint them.)
        if (event->type() == QEvent::Paint && !m_taking && m_backdropFresh && watched != this
            && testAttribute(Qt::WA_OpaquePaintEvent)) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRect painted = static_cast<QPaintEvent*>(event)->rect();
            const QRect mine(mapTo(window(), QPoint(0, 0)), size());
            if (painted.translated(widget->mapTo(window(), QPoint(0, 0))).intersects(mine.adjusted(-1, -1, 1, 1)))
                m_backdropFresh = false;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // While it exists: the widgets painted before `ring` (those beneath it); those painted
    // after it lie above it and are left out of the picture.
    struct PaintedWidgets : QObject
    {
        explicit PaintedWidgets(QWidget* ring) : ring(ring) { qApp->installEventFilter(this); }
        ~PaintedWidgets() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint || !watched->isWidgetType())
                return false;
            if (watched == ring)
                pastRing = true;
            else if (pastRing)
                return true;
            else
                widgets.append(static_cast<QWidget*>(watched));
            return false;
        }
        QWidget* ring;
        bool pastRing = false;
        QList<QPointer<QWidget>> widgets;
    };

    void watch(const QList<QPointer<QWidget>>& widgets)
    {
        for (const QPointer<QWidget>& w : std::as_const(m_watched))
            if (w)
                w->removeEventFilter(this);
        m_watched.clear();
        for (const QPointer<QWidget>& w : widgets)
            if (w && w != this && !m_watched.contains(w)) {
                w->installEventFilter(this);
                m_watched.append(w);
            }
    }

    static bool isOpaque(const QImage& picture)
    {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return false;
        }
        return true;
    }

    QPointer<LatStatusDot> m_dot;
    QImage m_backdrop;
    bool m_backdropFresh = false;
    bool m_taking = false;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_root;
};

// The ease-out (0, 0)(0.58, 1).
const LatStatusDot::Pulse LatStatusDot::standardPulse{
    ringScale, ringOpacity, int(ringDuration.count()), QPointF(0, 0), QPointF(0.58, 1), motionAllowed,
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
        if (m_ring) {
            m_ring->dropBackdrop();
            m_ring->update();
        }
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
    if (m_ring) {
        // The dot is in the ring's picture of what lies beneath.
        m_ring->dropBackdrop();
        m_ring->update();
    }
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
    const RingFrame frame = ringFrameAt(m_ringProgress, m_ring->devicePixelRatioF());
    // Over something see-through the picture is tried again once a cycle: what lies beneath
    // may have gained a background of its own since.
    if (!m_ring->hasBackdrop() || (frame.radiusStep < m_ringShown.radiusStep && !m_ring->coversBeneath()))
        m_ring->takeBackdrop();
    // A frame costs Qt's own round of a repaint even when only the ring is painted, so a
    // frame is asked for only when the ring drawn would differ, and only around the ring:
    // within a cycle it grows, so its bounds hold the frame before; a new cycle also clears
    // the last one.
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
    m_ring->dropBackdrop();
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
    const QRect place(int(std::floor(centre.x() - side / 2.0)), int(std::floor(centre.y() - side / 2.0)), side, side);
    if (place == m_ring->geometry())
        return;
    m_ring->dropBackdrop();
    m_ring->setGeometry(place);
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
