#pragma once

#include <QWidget>

// The 1-high rule in `lineSoft` between two rows of a card. In a SettingsGroup's card it runs
// from edge to edge, through the card's inner padding.
class SettingsDivider : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }
    QSize minimumSizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
