#include "SettingsWindow/AppRuleFades.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Platform/ReduceMotion.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <utility>

namespace {

void installAccessibleFactory();

// The last picture of a widget that has just gone, in its place, fading out with the ease
// motion; the room closes when it has faded. The widget itself is gone at once (hidden or
// deleted), so what the page holds, and what a screen reader finds, is already the new state.
class AppRuleLeavingPicture : public QWidget
{
    Q_OBJECT
public:
    explicit AppRuleLeavingPicture(QWidget* leaving)
        : QWidget(leaving->parentWidget()), m_picture(leaving->grab()), m_source(leaving)
    {
        installAccessibleFactory();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(leaving->height());
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }
    QWidget* source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    QPointer<QWidget> m_source;
    qreal m_opacity = 1;
};

// The opacity of a row that has gone and fades out: it no longer changes, so it is drawn from
// the picture taken at the first frame. Drawing the row itself at every frame rendered it
// offscreen anew, laying it out again each time.
class AppRuleLeavingEffect : public QGraphicsOpacityEffect
{
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter* painter) override
    {
        if (m_picture.isNull())
            m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        painter->drawPixmap(m_offset, m_picture);
        painter->restore();
    }
    void sourceChanged(ChangeFlags flags) override
    {
        m_picture = QPixmap();
        QGraphicsOpacityEffect::sourceChanged(flags);
    }

private:
    QPixmap m_picture;
    QPoint m_offset;
};

// The box layout, at any depth under `layout`, that holds `widget`, and its index there.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget, int& index)
{
    if (!layout)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && (index = box->indexOf(widget)) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* box = boxHolding(layout->itemAt(i)->layout(), widget, index))
            return box;
    }
    return nullptr;
}

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        // The fading picture of something that has gone is not there for a screen reader.
        {"AppRuleLeavingPicture", latAccessiblePicture<>},
    };
}

// An opacity that runs from `from` to `to` over the ease motion, set on `apply`.
QVariantAnimation* easeOpacity(QObject* owner, qreal from, qreal to, std::function<void(qreal)> apply)
{
    auto* animation = new QVariantAnimation(owner);
    LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [apply = std::move(apply)](const QVariant& v) { apply(v.toReal()); });
    return animation;
}

} // namespace

void appRuleFadeIn(QWidget* widget)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = easeOpacity(effect, 0.0, 1.0, [effect](qreal opacity) { effect->setOpacity(opacity); });
    // Queued: removing the effect deletes the animation, which is still sending the signal.
    QObject::connect(
        animation, &QVariantAnimation::finished, widget,
        [widget, effect] {
            if (widget->graphicsEffect() == effect)
                widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start();
}

void appRuleDropLeavingPictures(QWidget* widget)
{
    if (QWidget* parent = widget->parentWidget()) {
        for (auto* picture : parent->findChildren<AppRuleLeavingPicture*>(Qt::FindDirectChildrenOnly)) {
            if (picture->source() == widget)
                delete picture;
        }
    }
}

void appRuleFadeOut(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    int index = -1;
    QBoxLayout* box = parent ? boxHolding(parent->layout(), widget, index) : nullptr;
    if (!box || !widget->isVisible() || LatReduceMotionService::shared().isOn())
        return;
    auto* picture = new AppRuleLeavingPicture(widget);
    box->insertWidget(index, picture);
    picture->show();
    auto* animation = easeOpacity(picture, 1.0, 0.0, [picture](qreal opacity) { picture->setOpacity(opacity); });
    QObject::connect(animation, &QVariantAnimation::finished, picture, &QObject::deleteLater);
    animation->start();
}

void appRuleFadeAway(QWidget* row)
{
    row->setEnabled(false);
    row->setProperty("latLeaving", true);
    auto* effect = new AppRuleLeavingEffect(row);
    row->setGraphicsEffect(effect);
    auto* animation = easeOpacity(effect, 1.0, 0.0, [effect](qreal opacity) { effect->setOpacity(opacity); });
    QObject::connect(animation, &QVariantAnimation::finished, row, &QObject::deleteLater);
    animation->start();
}

#include "AppRuleFades.moc"
