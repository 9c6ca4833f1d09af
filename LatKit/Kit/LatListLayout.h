#pragma once

#include <QLayout>
#include <QList>

// A layout that keeps its items in a plain list, in the order they were added, and deletes
// them with itself: the bookkeeping every hand-written QLayout needs. A subclass places the
// items (setGeometry) and says what size they take.
class LatListLayout : public QLayout
{
public:
    using QLayout::QLayout;
    ~LatListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

protected:
    const QList<QLayoutItem*>& items() const { return m_items; }

private:
    QList<QLayoutItem*> m_items;
};
