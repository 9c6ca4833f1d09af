/*
 * Draws an animated check mark: a base circle, then a coloured arc from the top and a tick, both
 * cut to m_progress. setChecked moves m_progress toward 0 or 1 with a QVariantAnimation, whose
 * values repaint, or jumps it while hidden or under reduce motion. The tick is trimmed by its
 * length, so ring and tick always show the same fraction. The accessible object reads the checked
 * state live, and each flip posts a state change.
 */
#include "Onboarding/OnboardingCheckmark.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Onboarding/OnboardingMotion.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

namespace {

// A picture only: a screen reader passes it by, unless the page names it (a checkmark that
// stands for a step done), and then it reads as checked or not.
class CheckmarkAccessible : public LatAccessiblePicture
{
public:
    explicit CheckmarkAccessible(OnboardingCheckmark* mark)
        : LatAccessiblePicture(mark, LatAccessiblePicture::HiddenUnlessNamed)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = LatAccessiblePicture::state();
        s.checkable = true;
        // The checked flag is read from the widget each time, so it follows setChecked at once.
        s.checked = static_cast<OnboardingCheckmark*>(widget())->isChecked();
        return s;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingCheckmark", latAccessible<CheckmarkAccessible, OnboardingCheckmark>},
    };
}

} // namespace

QPainterPath onboardingCheckPath(const QRectF& rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    QPainterPath path;
    // For a 10 × 10 rect at the origin the points are (0, 5.5), (3.6, 8.8) and (10, 1.2).
    path.moveTo(rect.left(), rect.center().y() + 0.05 * h);
    path.lineTo(rect.left() + 0.36 * w, rect.bottom() - 0.12 * h);
    path.lineTo(rect.right(), rect.top() + 0.12 * h);
    return path;
}

namespace {

// The first `fraction` of a path of straight lines, by length.
QPainterPath trimmed(const QPainterPath& path, qreal fraction)
{
    QPainterPath out;
    // An empty path or a fraction of zero or less returns an empty path, so progress 0 draws no
    // tick.
    if (path.elementCount() == 0 || fraction <= 0)
        return out;
    // Fractions above 1 are clamped, so the whole path is the most it returns.
    const qreal target = path.length() * std::min(fraction, 1.0);
    QPointF from = path.elementAt(0);
    out.moveTo(from);
    qreal done = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPointF to = path.elementAt(i);
        const qreal segment = QLineF(from, to).length();
        // Example: segments of length 3 and 5 with fraction 0.5 give a target of 4. The first
        // segment is taken whole, then the line ends 0.2 of the way along the second.
        if (done + segment >= target) {
            // A zero-length segment takes t = 0 instead of dividing by zero.
            const qreal t = segment > 0 ? (target - done) / segment : 0;
            out.lineTo(from + (to - from) * t);
            return out;
        }
        out.lineTo(to);
        done += segment;
        from = to;
    }
    // Reached only when the loop never meets the target; the whole path is returned.
    return out;
}

} // namespace

OnboardingCheckmark::OnboardingCheckmark(bool isChecked, qreal size, const LatColor& color, QWidget* parent)
    : QWidget(parent)
    , m_checked(isChecked)
    , m_size(size)
    , m_color(color)
    , m_progress(isChecked ? 1 : 0)
    , m_draw(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_draw->setObjectName(QStringLiteral("draw"));
    connect(m_draw, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    latRepaintOnAppearanceChange(this);
}

void OnboardingCheckmark::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    const qreal target = checked ? 1 : 0;
    // The animation is stopped first, so a running one cannot overwrite a value set by a jump.
    m_draw->stop();
    if (!isVisible() || OnboardingMotion::reduceMotion()) {
        m_progress = target;
        update();
    } else {
        OnboardingMotion::checkmark().applyTo(*m_draw, LatMotion::ReduceMotion::honour);
        // Starting from the current progress lets a reversal mid-draw continue from where it
        // stands.
        m_draw->setStartValue(m_progress);
        m_draw->setEndValue(target);
        m_draw->start();
    }
    // Events are posted only while accessibility is active. They flag the checked state as
    // changed.
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool OnboardingCheckmark::isAnimating() const { return m_draw->state() == QAbstractAnimation::Running; }

QSize OnboardingCheckmark::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void OnboardingCheckmark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_size;
    const QRectF frame(QPointF((width() - s) / 2, (height() - s) / 2), QSizeF(s, s));
    // The ring is 5% of the side: 1 pixel at size 20.
    const qreal ringWidth = 0.05 * s;
    // The ring's stroke stays inside the frame.
    const QRectF circle = frame.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LatTheme::line.resolve(), ringWidth));
    p.drawEllipse(circle);
    // At zero progress only the base circle shows.
    if (m_progress <= 0)
        return;

    const QColor color = m_color;
    QPainterPath ring;
    // From the top, clockwise (Qt's angles run anticlockwise).
    ring.arcMoveTo(circle, 90);
    // The sweep is capped at one full turn even if the progress passes 1.
    ring.arcTo(circle, 90, -360 * std::min(m_progress, 1.0));
    p.setPen(QPen(color, ringWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(ring);

    // The tick sits 30% in from each side: at size 20 it fills the central 8 × 8.
    const qreal inset = 0.3 * s;
    const QPainterPath tick = trimmed(onboardingCheckPath(frame.adjusted(inset, inset, -inset, -inset)), m_progress);
    p.setPen(QPen(color, 0.06 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}
