#pragma once

#include <QWidget>

// A 1-pixel rule in `panelLine` across a dark panel, as wide as its layout offers.
class OnboardingPanelRule : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPanelRule(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
