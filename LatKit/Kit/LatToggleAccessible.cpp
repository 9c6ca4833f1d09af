/*
 * Presents a button to assistive tools as a checkbox whose checked and pressed states follow the
 * button; toggle and press, listed ahead of the base actions, click it.
 */
#include "Kit/LatToggleAccessible.h"

#include <QAbstractButton>

LatToggleAccessible::LatToggleAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

// The cast holds because the constructor only takes a QAbstractButton as the widget.
QAbstractButton* LatToggleAccessible::button() const { return static_cast<QAbstractButton*>(widget()); }

QAccessible::State LatToggleAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    s.pressed = button()->isDown();
    return s;
}

QStringList LatToggleAccessible::actionNames() const
{
    return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void LatToggleAccessible::doAction(const QString& action)
{
    if (action == toggleAction() || action == pressAction()) {
        if (button()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}
