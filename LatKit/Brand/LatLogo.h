#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>

// The lock-up of the mark and the product name, for a name of `fontSize`: the mark 16/15 of
// it high in `ink`, a gap of 9/15 of it, then "Lattimo" in Geist medium tracked in by 2 %, in
// `ink`. It reads as the product name alone.
class LatLogo : public QWidget
{
    Q_OBJECT
public:
    explicit LatLogo(qreal fontSize, QWidget* parent = nullptr);

    qreal fontSize() const { return m_size; }
    static QFont nameFont(qreal fontSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
};
