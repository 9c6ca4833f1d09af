#include "Onboarding/OnboardingFade.h"

#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingMotion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace {

// Draws the widget under (or fading in beneath) the fading picture of what it showed before.
class FadeEffect : public QGraphicsEffect
{
public:
    FadeEffect(const QPixmap& before, bool crossFade, QObject* parent)
        : QGraphicsEffect(parent), m_before(before), m_crossFade(crossFade)
    {}

    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

    QPointer<QVariantAnimation> animation;

protected:
    void draw(QPainter* painter) override
    {
        const qreal p = m_progress;
        const qreal opacity = painter->opacity();
        if (p >= 1) {
            drawSource(painter);
            return;
        }
        // Both pictures through pixmaps: drawing on after drawSource() leaves the painter of a
        // widget source unusable.
        const qreal shown = m_crossFade ? p : 1;
        if (shown > 0) {
            QPoint offset;
            const QPixmap now = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
            painter->setOpacity(opacity * shown);
            painter->drawPixmap(offset, now);
        }
        if (!m_before.isNull()) {
            painter->setOpacity(opacity * (1 - p));
            painter->drawPixmap(sourceBoundingRect(Qt::LogicalCoordinates).topLeft(), m_before);
        }
        painter->setOpacity(opacity);
    }

private:
    QPixmap m_before;
    bool m_crossFade;
    qreal m_progress = 0;
};

} // namespace

namespace {

// Ends the fade under way, if any; false when another effect draws the widget.
bool endFade(QWidget* widget)
{
    QGraphicsEffect* current = widget->graphicsEffect();
    if (auto* running = dynamic_cast<FadeEffect*>(current)) {
        if (running->animation)
            running->animation->stop(); // stopped, not finished: the effect stays until removed
        widget->setGraphicsEffect(nullptr);
        return true;
    }
    return current == nullptr;
}

bool fadePlays(QWidget* widget) { return widget->isVisible() && !OnboardingMotion::reduceMotion(); }

void startFade(QWidget* widget, const QPixmap& before, bool crossFade)
{
    auto* effect = new FadeEffect(before, crossFade, widget);
    widget->setGraphicsEffect(effect);
    // The animation belongs to the widget, not the effect: the effect is deleted when the
    // animation ends, from inside its signal.
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
    effect->animation = animation;
    QPointer<FadeEffect> guard(effect);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [guard](const QVariant& value) {
        if (guard)
            guard->setProgress(value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::finished, widget, [widget, guard] {
        if (guard && widget->graphicsEffect() == guard)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void onboardingFadeChange(QWidget* widget, bool crossFade, const std::function<void()>& change)
{
    // The picture is taken without a fade drawing over it: a turn mid-fade starts from the new
    // look of the previous turn.
    const bool plays = endFade(widget) && fadePlays(widget);
    const QPixmap before = plays ? widget->grab() : QPixmap();
    change();
    if (plays)
        startFade(widget, before, crossFade);
}

void onboardingFadeIn(QWidget* widget)
{
    if (endFade(widget) && fadePlays(widget))
        startFade(widget, QPixmap(), true);
}
