#pragma once

#include <QAbstractButton>

// The header of a disclosure group: a chevron that points right while closed and down while
// open, and the title, in Geist 12 `muted`. Dimmed while disabled. Tab reaches it and Space
// opens and closes it; a screen reader sees a button that is expanded or collapsed.
class LatDisclosureButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LatDisclosureButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
