/*
 * Keeps layout items in the order they were added and owns them; out-of-range lookups give null,
 * as QLayout expects.
 */
#include "Kit/LatListLayout.h"

LatListLayout::~LatListLayout() { qDeleteAll(m_items); }

void LatListLayout::addItem(QLayoutItem* item) { m_items.append(item); }

int LatListLayout::count() const { return int(m_items.size()); }

QLayoutItem* LatListLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* LatListLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}
