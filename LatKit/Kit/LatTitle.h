#pragma once

#include "Kit/LatLabel.h"

#include <QWidget>

// A title: Geist medium at `size`, tracked in by 3 % of the size, in `ink`.
class LatTitle : public LatLabel
{
    Q_OBJECT
public:
    LatTitle(const QString& text, qreal size, QWidget* parent = nullptr);
    // The font size (QWidget::size() stays the widget's size).
    qreal titleSize() const { return m_size; }

    // The font of a title of `size`, with its tracking.
    static QFont fontFor(qreal size);

private:
    qreal m_size;
};
