#include "Kit/LatAccessibleRefocus.h"

#include <QAccessible>
#include <QWidget>

void latAccessibleRefocus(QWidget* widget)
{
    if (!widget || !widget->hasFocus() || !QAccessible::isActive())
        return;
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleInterface* fresh = QAccessible::queryAccessibleInterface(widget);
    if (!fresh)
        return;
    // A group's focus is on one of its parts: that part is what the reader reads.
    if (QAccessibleInterface* part = fresh->focusChild(); part && part != fresh) {
        QAccessibleEvent focus(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
