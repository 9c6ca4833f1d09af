#pragma once

#include <QAccessibleWidget>

// A widget read as one element: what it draws inside (texts, caps, pictures) is not reached
// one by one.
class LatAccessibleLeaf : public QAccessibleWidget
{
public:
    LatAccessibleLeaf(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The maker for a class read as one element in `role`, named by its accessible name.
template <QAccessible::Role role>
QAccessibleInterface* latAccessibleLeaf(QWidget* widget)
{
    return new LatAccessibleLeaf(widget, role);
}
