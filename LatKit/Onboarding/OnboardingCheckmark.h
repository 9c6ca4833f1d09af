#pragma once

#include "Core/Design/LatTheme.h"

#include <QPainterPath>
#include <QWidget>

class QVariantAnimation;

// The open check-mark path in `rect` (w × h): from (left, middle + 0.05 h) to (left + 0.36 w,
// bottom − 0.12 h), then to (right, top + 0.12 h).
QPainterPath onboardingCheckPath(const QRectF& rect);

// A check mark of side s = `size`: a `line` circle (0.05 s), and over it, in `color`, the same
// circle drawn from the top clockwise and the tick (0.06 s, round caps and joins, inset 0.3 s),
// both as far as the drawing has come. Checking draws them together over the check-mark motion
// (0.8 s), unchecking undraws them; under reduce motion, or while hidden, they jump. Made
// checked, it is drawn complete. Hidden from a screen reader unless the page names it.
class OnboardingCheckmark : public QWidget
{
    Q_OBJECT
public:
    OnboardingCheckmark(bool isChecked, qreal size, const LatColor& color, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    // How much of ring and tick is drawn: 0 .. 1.
    qreal progress() const { return m_progress; }
    bool isAnimating() const;
    qreal markSize() const { return m_size; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_checked;
    qreal m_size;
    LatColor m_color;
    qreal m_progress;
    QVariantAnimation* m_draw;
};
