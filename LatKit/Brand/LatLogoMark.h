#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>
#include <array>

// The brand mark: three rounded vertical bars, a wide solid one between two narrow faint
// ones, like columns in a row. Everything scales with the unit u = height / 16: bars 5u, 8u
// and 5u wide with gaps of 2u (22u in all), corner radius 1.5u. The mark is decoration and
// takes no part in accessibility.
class LatLogoMark : public QWidget
{
    Q_OBJECT
public:
    LatLogoMark(qreal height, const LatColor& color, QWidget* parent = nullptr);

    qreal markHeight() const { return m_height; }

    struct Bar
    {
        QRectF rect; // within the mark, whose top left is (0, 0)
        qreal opacity;
        qreal radius;
    };
    static std::array<Bar, 3> bars(qreal height);
    static qreal markWidth(qreal height);
    // Draws the mark with its top left at `origin`.
    static void paint(QPainter& painter, const QPointF& origin, qreal height, const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_height;
    LatColor m_color;
};
