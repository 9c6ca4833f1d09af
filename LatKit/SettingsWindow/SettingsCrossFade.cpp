/*
 * Lays a grabbed picture of a widget over it as a child that ignores the mouse and fades from
 * opaque to clear with the theme's easing, then deletes itself. Nothing is laid over when the
 * picture is null or reduce motion is on.
 */
#include "SettingsWindow/SettingsCrossFade.h"

#include "Core/Design/LatTheme.h"
#include "Platform/ReduceMotion.h"

#include <QPainter>
#include <QVariantAnimation>

void settingsCrossFade(QWidget* widget, const QPixmap& before)
{
    if (before.isNull() || LatReduceMotionService::shared().isOn())
        return;
    // A second change while one fades starts from what shows now: the old cover goes.
    delete widget->findChild<QWidget*>(QStringLiteral("settingsCrossFade"), Qt::FindDirectChildrenOnly);

    class Cover : public QWidget
    {
    public:
        Cover(QWidget* parent, const QPixmap& picture) : QWidget(parent), m_picture(picture) {}
        qreal opacity = 1;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setOpacity(opacity);
            p.drawPixmap(0, 0, m_picture);
        }

    private:
        QPixmap m_picture;
    };
    auto* cover = new Cover(widget, before);
    cover->setObjectName(QStringLiteral("settingsCrossFade"));
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Sized in device-independent pixels, so a grab taken at a high device pixel ratio covers the
    // same area as the widget it came from.
    cover->setGeometry(QRect(QPoint(0, 0), before.deviceIndependentSize().toSize()));
    cover->show();
    cover->raise();
    // Parented to the cover, so deleting the cover, on finish or by the next call, also stops and
    // deletes the animation.
    auto* fade = new QVariantAnimation(cover);
    LatTheme::ease().applyTo(*fade);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, cover, [cover](const QVariant& v) {
        cover->opacity = v.toReal();
        cover->update();
    });
    QObject::connect(fade, &QVariantAnimation::finished, cover, &QObject::deleteLater);
    fade->start();
}
