/*
 * Plays a widget's one-time entrance. onboardingRise installs an OnboardingRiseEffect and a
 * Starter that waits for the first Show event, or the next event-loop turn if the widget is
 * already visible. The Starter runs a pause of `delay` and then a 0→1 animation whose values drive
 * the effect's progress. When the group finishes, it removes the effect if that effect is still
 * installed, then deletes itself. The effect draws nothing at 0, the plain source at 1, and a
 * faded, lowered, scaled pixmap in between.
 */
#include "Onboarding/OnboardingRiseEffect.h"

#include "Onboarding/OnboardingMotion.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

OnboardingRiseEffect::OnboardingRiseEffect(double distance, double scale, QObject* parent)
    : QGraphicsEffect(parent), m_distance(distance), m_scale(scale)
{}

void OnboardingRiseEffect::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

// Extends the rect on the side the picture moves to. For example, distance 12 on 0..100 gives
// 0..112, and a negative distance extends the top instead.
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
    // Scale runs linearly from m_scale to 1; for example, scale 0.96 at p 0.5 gives 0.98.
    const qreal s = m_scale + (1 - m_scale) * p;
    painter->save();
    painter->setOpacity(painter->opacity() * p);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, s != 1);
    // The offset shrinks as progress grows; for example, distance 12 at p 0.25 lowers the picture
    // by 9.
    painter->translate(0, m_distance * (1 - p));
    // Scaling about the top centre keeps that point fixed, so a shrunk picture stays inside the
    // source rect.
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
            // An already visible widget gets no Show event, so the entrance starts on the next
            // event-loop turn instead.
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
            // Checked again at start, so if entrances stopped playing after setup, the effect is
            // simply dropped.
            if (!OnboardingMotion::entrancesPlay()) {
                finish();
                return;
            }
            auto* group = new QSequentialAnimationGroup(this);
            // A negative delay counts as none; seconds become milliseconds, so 0.15 becomes 150.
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
            // The effect is removed only while it is still the widget's effect, so an effect set
            // in the meantime is left in place.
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
