#pragma once

#include "Core/Design/LatTheme.h"

#include <QWidget>

// The onboarding's own mark, h = `height` high: three bars of radius 0.1 h, 0.32 h wide at
// 0.35, 0.5 h solid, 0.32 h at 0.35, 0.13 h apart (1.4 h wide in all), in `color`. Hidden from
// a screen reader. (Not the brand mark: its own proportions.)
class OnboardingLogoMark : public QWidget
{
    Q_OBJECT
public:
    OnboardingLogoMark(qreal height, const LatColor& color, QWidget* parent = nullptr);

    qreal markHeight() const { return m_height; }
    static qreal markWidth(qreal height) { return 1.4 * height; }
    // The bars within the mark (top left at 0, 0) with their opacities.
    static QList<QPair<QRectF, qreal>> bars(qreal height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_height;
    LatColor m_color;
};
