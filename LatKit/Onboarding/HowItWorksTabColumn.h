#pragma once

#include "Kit/LatHairline.h"

#include <QWidget>

// The tabs, each followed by its rule, with one more hairline over the column's top edge. To a
// screen reader a page tab list.
class HowItWorksTabColumn : public QWidget
{
    Q_OBJECT
public:
    explicit HowItWorksTabColumn(QWidget* parent = nullptr);
    LatHairline* topLine() const { return m_topLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    LatHairline* m_topLine;
};
