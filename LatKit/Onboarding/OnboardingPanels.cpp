#include "Onboarding/OnboardingPanels.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <limits>

OnboardingPanelRule::OnboardingPanelRule(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OnboardingPanelRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LatSurface::fillHairline(painter, rect(), LatTheme::panelLine);
}

namespace {

class CornerClip : public QObject
{
public:
    CornerClip(QWidget* content, qreal radius) : QObject(content), m_content(content), m_radius(radius)
    {
        content->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        if (m_content->size().isEmpty())
            return;
        m_content->setMask(insidePixels(LatTheme::continuousRect(QRectF(m_content->rect()), m_radius).toFillPolygon(),
                                        m_content->size()));
    }

    // The whole pixels that lie inside the outline. A mask is made of whole pixels (at 2× each is
    // four device pixels), and one that reached over the outline would show the content's fill
    // outside the panel's smooth corner; pixels that the outline only crosses show the panel.
    static QRegion insidePixels(const QPolygonF& outline, QSize size)
    {
        // Where a horizontal line at `y` enters and leaves the outline (it is convex).
        auto span = [&outline](qreal y) {
            qreal left = std::numeric_limits<qreal>::max(), right = std::numeric_limits<qreal>::lowest();
            for (int i = 0; i < outline.size(); ++i) {
                const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
                if ((a.y() > y) == (b.y() > y))
                    continue;
                const qreal x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                left = std::min(left, x);
                right = std::max(right, x);
            }
            return std::pair{left, right};
        };
        // The outline's own top and bottom edges lie on the pixel grid: looked at just inside.
        constexpr qreal edge = 1e-3;
        QRegion region;
        auto [left, right] = span(edge);
        for (int y = 0; y < size.height(); ++y) {
            const auto [nextLeft, nextRight] = span(std::min<qreal>(y + 1, size.height() - edge));
            // A pixel is inside when its four corners are: the outline is convex.
            const int from = int(std::ceil(std::max(left, nextLeft) - edge));
            const int to = int(std::floor(std::min(right, nextRight) + edge));
            if (to > from)
                region += QRect(from, y, to - from, 1);
            left = nextLeft;
            right = nextRight;
        }
        return region;
    }

    QWidget* m_content;
    qreal m_radius;
};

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

void onboardingClipToCorners(QWidget* content, qreal radius) { new CornerClip(content, radius); }

OnboardingPanelPatch::OnboardingPanelPatch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void OnboardingPanelPatch::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), LatTheme::panel.resolve());
}

QWidget* onboardingClippedContent(QWidget* panel, qreal radius)
{
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(panel);
    outer->addWidget(content);
    onboardingClipToCorners(content, radius);
    return content;
}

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
