/*
 * Holds a QIcon and paints it scaled into its whole rect, a fixed square of AppRuleRow::iconSide;
 * setIcon swaps the icon and schedules a repaint.
 */
#include "SettingsWindow/AppRuleIconView.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "SettingsWindow/AppRuleRow.h"

#include <QPainter>

AppRuleIconView::AppRuleIconView(const QIcon& icon, QWidget* parent) : QWidget(parent), m_icon(icon)
{
    // The icon stands beside the name: a screen reader skips it.
    static const LatAccessibleRegistration registration{
        {"AppRuleIconView", latAccessiblePicture<>},
    };
    setFixedSize(AppRuleRow::iconSide, AppRuleRow::iconSide);
    // Repainted when the appearance changes, so that an icon whose colours are resolved as it
    // paints, like the generic application icon, follows the new appearance.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void AppRuleIconView::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void AppRuleIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_icon.paint(&p, rect());
}
