/*
 * Turns the subclass's value, pop-up state and opening into the combo box's text, state and
 * actions.
 */
#include "Kit/LatAccessiblePopUpButton.h"

#include <QWidget>

QString LatAccessiblePopUpButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return valueText();
    return QAccessibleWidget::text(t);
}

void* LatAccessiblePopUpButton::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LatAccessiblePopUpButton::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = isPopupShown();
    // Collapsed is kept the opposite of expanded, so exactly one of the two is set.
    s.collapsed = !s.expanded;
    s.hasPopup = true;
    return s;
}

void LatAccessiblePopUpButton::doAction(const QString& action)
{
    if (action == showMenuAction() || action == pressAction()) {
        // On a disabled button the action is swallowed rather than passed to the base.
        if (widget()->isEnabled())
            showPopup();
        return;
    }
    QAccessibleWidget::doAction(action);
}
