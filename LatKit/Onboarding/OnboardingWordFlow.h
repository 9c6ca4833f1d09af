#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// Sets items of given sizes in left-aligned rows, top-aligned within a row, wrapping when the
// next item would make a row wider than the width on offer. Pure, so the title's words and the
// tests share it.
struct OnboardingWordFlow
{
    qreal spacing = 0;     // between neighbouring items of a row
    qreal lineSpacing = 0; // between rows

    struct Row
    {
        QList<int> indices;
        qreal width = 0;
        qreal height = 0;
    };

    // The rows for `sizes` in a row width of at most `width`. A row keeps an item that
    // overflows by up to half a pixel; an item wider than `width` sits alone on its row.
    QList<Row> arrange(const QList<QSizeF>& sizes, qreal width) const;
    // The widest row by the rows' heights and the line spacing between them; without a width
    // every item shares one row. Zero by zero for no items.
    QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> width) const;
    // Each item's top-left corner when the rows are set in `bounds`.
    QList<QPointF> place(const QList<QSizeF>& sizes, const QRectF& bounds) const;
};
