#pragma once

#include <QAccessibleWidget>
#include <QHash>

// A custom-painted widget whose painted parts a screen reader should see as children (the
// segments of a picker, its chips): the children are made on first use, kept registered for
// the group's life and found again by position; the one under a point is found by the parts'
// rectangles, and the focus, while the widget has it, is on `focusedItem()`.
class LatAccessibleGroup : public QAccessibleWidget
{
public:
    LatAccessibleGroup(QWidget* widget, QAccessible::Role role);
    ~LatAccessibleGroup() override;

    int childCount() const override { return itemCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

protected:
    virtual int itemCount() const = 0;
    // The part's rectangle in the widget's coordinates.
    virtual QRectF itemRect(int index) const = 0;
    virtual QAccessibleInterface* makeItem(int index) const = 0;
    // The part that holds the focus while the widget has it; -1 for none.
    virtual int focusedItem() const = 0;

private:
    mutable QHash<int, QAccessible::Id> m_items;
};
