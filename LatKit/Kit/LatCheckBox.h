#pragma once

#include <QCheckBox>

// A checkbox in the kit's look: a rounded box, filled with the primary button's colours and
// a check mark while it is on, and its text in Geist 13.
class LatCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit LatCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
