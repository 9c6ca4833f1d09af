#pragma once

#include <QWidget>

// A part of a dark panel that paints the panel's plain colour itself and is opaque: what moves
// inside it (a pinging dot) repaints it alone, not the window, page and panel beneath.
class OnboardingPanelPatch : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingPanelPatch(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
