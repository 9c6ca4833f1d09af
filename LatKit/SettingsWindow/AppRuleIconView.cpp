#include "SettingsWindow/AppRuleIconView.h"

#include "Core/Design/LatAppearance.h"
#include "Kit/LatAccessibility.h"
#include "SettingsWindow/AppRuleRow.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// The icon stands beside the name: a screen reader skips it.
class IconAccessible : public QAccessibleWidget
{
public:
    explicit IconAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

} // namespace

AppRuleIconView::AppRuleIconView(const QIcon& icon, QWidget* parent) : QWidget(parent), m_icon(icon)
{
    static const LatAccessibleRegistration registration{
        {"AppRuleIconView", latAccessible<IconAccessible>},
    };
    setFixedSize(AppRuleRow::iconSide, AppRuleRow::iconSide);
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
