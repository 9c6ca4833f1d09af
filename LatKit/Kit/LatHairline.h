#pragma once

#include <QWidget>

// A 1-pixel line in `line`, as wide as its layout offers.
class LatHairline : public QWidget
{
    Q_OBJECT
public:
    explicit LatHairline(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
