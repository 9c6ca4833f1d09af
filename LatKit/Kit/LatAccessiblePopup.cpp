/*
 * Places the popup under its owner's window, or Qt's default when unowned.
 */
#include "Kit/LatAccessiblePopup.h"

#include <QWidget>

QAccessibleInterface* LatAccessiblePopup::parent() const
{
    QWidget* owner = widget()->parentWidget();
    return owner ? QAccessible::queryAccessibleInterface(owner->window()) : QAccessibleWidget::parent();
}
