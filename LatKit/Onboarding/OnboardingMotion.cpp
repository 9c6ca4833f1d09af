#include "Onboarding/OnboardingMotion.h"

#include "Platform/ReduceMotion.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

namespace {
bool stillSwitch = false;
} // namespace

const LatMotion& OnboardingMotion::entrance()
{
    static const LatMotion motion = LatTheme::ease().withDuration(900);
    return motion;
}

const LatMotion& OnboardingMotion::checkmark()
{
    static const LatMotion motion = LatTheme::ease().withDuration(800);
    return motion;
}

const LatMotion& OnboardingMotion::pageSlide()
{
    static const LatMotion motion = LatTheme::ease().withDuration(450);
    return motion;
}

const LatMotion& OnboardingMotion::reducedPageFade()
{
    static const LatMotion motion{QEasingCurve(QEasingCurve::InOutQuad), 200};
    return motion;
}

const LatMotion& OnboardingMotion::demo() { return latSpring<600, 850>(); }

bool OnboardingMotion::isStatic() { return stillSwitch; }

void OnboardingMotion::setStatic(bool still) { stillSwitch = still; }

bool OnboardingMotion::reduceMotion() { return LatReduceMotionService::shared().isOn(); }

bool OnboardingMotion::entrancesPlay() { return !isStatic() && !reduceMotion(); }

// Loop ticker

OnboardingLoopTicker::OnboardingLoopTicker(QWidget* view, std::chrono::milliseconds interval,
                                           std::function<void()> step)
    : QObject(view), m_view(view), m_timer(new QTimer(this)), m_step(std::move(step))
{
    // Precise: a coarse timer may fire up to 5 % early, and a step must never come before its
    // full interval has passed.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(std::max(interval, std::chrono::milliseconds::zero()));
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A hide that hasn't reached the filter yet (an ancestor hidden) still stops the step.
        if (!m_view->isVisible()) {
            m_timer->stop();
            return;
        }
        m_step();
    });
    view->installEventFilter(this);
    if (view->isVisible())
        m_timer->start();
}

bool OnboardingLoopTicker::isRunning() const { return m_timer->isActive(); }

bool OnboardingLoopTicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            m_timer->start();
        else if (event->type() == QEvent::Hide)
            m_timer->stop();
    }
    return QObject::eventFilter(watched, event);
}

// Rise-in

OnboardingRiseEffect::OnboardingRiseEffect(double distance, double scale, QObject* parent)
    : QGraphicsEffect(parent), m_distance(distance), m_scale(scale)
{}

void OnboardingRiseEffect::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

QRectF OnboardingRiseEffect::boundingRectFor(const QRectF& rect) const
{
    // Room for the lowered picture; a shrunk one stays inside the rectangle.
    return rect.adjusted(0, std::min(m_distance, 0.0), 0, std::max(m_distance, 0.0));
}

void OnboardingRiseEffect::draw(QPainter* painter)
{
    const qreal p = m_progress;
    if (p <= 0)
        return;
    if (p >= 1) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal s = m_scale + (1 - m_scale) * p;
    painter->save();
    painter->setOpacity(painter->opacity() * p);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, s != 1);
    painter->translate(0, m_distance * (1 - p));
    const QPointF anchor(source.center().x(), source.top());
    painter->translate(anchor);
    painter->scale(s, s);
    painter->translate(-anchor);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

void onboardingRise(QWidget* widget, double delay, double distance, double scale)
{
    if (!OnboardingMotion::entrancesPlay())
        return;
    auto* effect = new OnboardingRiseEffect(distance, scale, widget);
    widget->setGraphicsEffect(effect);

    // Starts on the first showing; the controller and its animations belong to the widget, so
    // closing the window mid-entrance takes them along.
    struct Starter : QObject
    {
        Starter(QWidget* widget, OnboardingRiseEffect* effect, double delay)
            : QObject(widget), widget(widget), effect(effect), delay(delay)
        {
            widget->installEventFilter(this);
            if (widget->isVisible())
                QTimer::singleShot(0, this, [this] { start(); });
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == widget && event->type() == QEvent::Show && !started)
                start();
            return false;
        }

        void start()
        {
            if (started)
                return;
            started = true;
            widget->removeEventFilter(this);
            if (!OnboardingMotion::entrancesPlay()) {
                finish();
                return;
            }
            auto* group = new QSequentialAnimationGroup(this);
            group->addPause(int(std::lround(std::max(delay, 0.0) * 1000)));
            auto* animation = new QVariantAnimation(group);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            OnboardingMotion::entrance().applyTo(*animation);
            connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                if (effect)
                    effect->setProgress(value.toReal());
            });
            group->addAnimation(animation);
            connect(group, &QAbstractAnimation::finished, this, [this] { finish(); });
            group->start();
        }

        void finish()
        {
            if (effect && widget->graphicsEffect() == effect)
                widget->setGraphicsEffect(nullptr);
            deleteLater();
        }

        QWidget* widget;
        QPointer<OnboardingRiseEffect> effect;
        double delay;
        bool started = false;
    };
    new Starter(widget, effect, delay);
}
