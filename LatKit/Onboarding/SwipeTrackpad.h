#pragma once

#include <QList>
#include <QWidget>

class SwipeDemo;

// The drawn trackpad of the swipe demo.
class SwipeTrackpad : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize padSize{112, 84};
    static constexpr qreal dotSize = 12;
    static constexpr qreal dotSpacing = 6;

    explicit SwipeTrackpad(SwipeDemo* demo);

    // The dots' circles at rest (before shift and scale), centred on the pad's centre; the
    // first dot and the one of the last finger sit lower.
    QList<QRectF> dotRects() const;

    QSize sizeHint() const override { return padSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SwipeDemo* m_demo;
};
