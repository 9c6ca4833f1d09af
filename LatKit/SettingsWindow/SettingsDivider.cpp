/*
 * A one-pixel-high, horizontally expanding hairline that ignores the mouse and fills its whole
 * rect with the soft line colour.
 */
#include "SettingsWindow/SettingsDivider.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QPainter>

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Repaints on an appearance change so the hairline takes the new colour.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void SettingsDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fillHairline(p, rect(), LatTheme::lineSoft);
}
