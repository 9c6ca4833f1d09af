/*
 * arrange does the greedy wrapping, and sizeThatFits and place both run it again on the same
 * sizes, so the rows that are measured are the rows that get placed.
 */
#include "Onboarding/OnboardingWordFlow.h"

#include <QList>
#include <QSizeF>
#include <limits>
#include <optional>

QList<OnboardingWordFlow::Row> OnboardingWordFlow::arrange(const QList<QSizeF>& sizes, qreal width) const
{
    // Starting with one empty row means an empty list yields a single row of zero size, never an
    // empty list.
    QList<Row> rows{Row{}};
    for (int i = 0; i < sizes.size(); ++i) {
        const qreal w = sizes[i].width();
        const qreal h = sizes[i].height();
        // Example with width 100 and spacing 8: a row 60 wide keeps an item of 32 (100 ≤ 100.5)
        // but wraps an item of 33 (101). The first item of a row is never wrapped.
        if (!rows.last().indices.isEmpty() && rows.last().width + spacing + w > width + 0.5)
            rows.append(Row{});
        Row& row = rows.last();
        row.width += row.indices.isEmpty() ? w : spacing + w;
        row.height = std::max(row.height, h);
        row.indices.append(i);
    }
    return rows;
}

QSizeF OnboardingWordFlow::sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> width) const
{
    if (sizes.isEmpty())
        return {0, 0};
    const QList<Row> rows = arrange(sizes, width.value_or(std::numeric_limits<qreal>::infinity()));
    qreal widest = 0;
    // n rows have n − 1 gaps between them.
    qreal height = lineSpacing * qreal(rows.size() - 1);
    for (const Row& row : rows) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    return {widest, height};
}

QList<QPointF> OnboardingWordFlow::place(const QList<QSizeF>& sizes, const QRectF& bounds) const
{
    QList<QPointF> points(sizes.size());
    qreal y = bounds.top();
    for (const Row& row : arrange(sizes, bounds.width())) {
        qreal x = bounds.left();
        for (int index : row.indices) {
            points[index] = QPointF(x, y);
            x += sizes[index].width() + spacing;
        }
        y += row.height + lineSpacing;
    }
    return points;
}
