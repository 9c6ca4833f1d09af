/*
 * Child lookup over painted parts: child() makes a part with makeItem on first request, registers
 * it with Qt, and keeps its id by index so later calls reuse it for the group's life. The position
 * and focus lookups both resolve through child(), so they share that one cache.
 */
#include "Kit/LatAccessibleGroup.h"

#include <QWidget>

LatAccessibleGroup::LatAccessibleGroup(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

LatAccessibleGroup::~LatAccessibleGroup()
{
    // Every id in the map was registered by child(), so the group releases each one when it goes.
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* LatAccessibleGroup::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_items.constFind(index); found != m_items.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* item = makeItem(index);
    // The id is cached, not the pointer, so a later call can fetch the interface back through Qt.
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int LatAccessibleGroup::indexOfChild(const QAccessibleInterface* child) const
{
    // Only parts already made can match; a part never asked for gives -1.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    return -1;
}

QAccessibleInterface* LatAccessibleGroup::childAt(int x, int y) const
{
    const QPointF local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
        if (itemRect(i).contains(local))
            return child(i);
    return nullptr;
}

QAccessibleInterface* LatAccessibleGroup::focusChild() const
{
    // No focused part while the widget lacks the focus, and focusedItem() may give -1 too.
    const int index = widget()->hasFocus() ? focusedItem() : -1;
    return index >= 0 ? child(index) : nullptr;
}
