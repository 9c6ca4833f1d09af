#pragma once
#include "Kit/LatLabel.h"

#include <QWidget>

// The note below the finger row while three fingers are chosen: three-finger swipes collide
// with the desktop's own gesture for switching full-screen apps. A triangle in `warning`
// beside a title (Geist 12 medium, `ink`) and an explanation (Geist 11.5, `muted`, wraps),
// 12 in from every side, on `warning` at 0.08 in a continuous rounded rectangle of radius 10
// with a 1-pixel border of `warning` at 0.28. To a screen reader one static text, named by the
// title and described by the explanation.
class SpacesConflictWarning : public QWidget
{
    Q_OBJECT
public:
    explicit SpacesConflictWarning(QWidget* parent = nullptr);

    static constexpr int padding = 12;
    static constexpr qreal cornerRadius = 10;

    LatLabel* titleText() const { return m_title; }
    LatLabel* detailText() const { return m_detail; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LatLabel* m_title;
    LatLabel* m_detail;
};
