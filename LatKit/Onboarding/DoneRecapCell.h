#pragma once

#include <QString>
#include <QWidget>

class LatLabel;

// One cell of the recap: the label (Geist 11 medium, `muted`) and 4 below it the value (Geist
// 15 medium, tracked -0.2, `ink`), 14 in from the sides and 10 from the top and bottom.
class DoneRecapCell : public QWidget
{
    Q_OBJECT
public:
    DoneRecapCell(const QString& label, const QString& value, QWidget* parent = nullptr);

    LatLabel* labelText() const { return m_label; }
    LatLabel* valueText() const { return m_value; }
    // A screen reader hears the value in words ("Control Option", "half").
    void setValue(const QString& value);

private:
    LatLabel* m_label;
    LatLabel* m_value;
};
