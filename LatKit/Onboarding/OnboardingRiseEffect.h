#pragma once

#include <QGraphicsEffect>
#include <QObject>

class QWidget;

// Draws its widget faded, lowered and shrunk about the top centre by how far the entrance has
// come (0: invisible, `distance` lower and at `scale`; 1: as it is).
class OnboardingRiseEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    OnboardingRiseEffect(double distance, double scale, QObject* parent = nullptr);
    void setProgress(qreal progress);
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_distance;
    double m_scale;
    qreal m_progress = 0;
};

// Brings `widget` in once, the first time it shows: it fades in, rises by `distance` pixels and
// grows from `scale` to full size about its top centre, over the entrance motion that starts
// `delay` seconds after it shows. While entrances don't play it is shown as it is. The effect
// that draws it is removed when the entrance ends.
void onboardingRise(QWidget* widget, double delay, double distance, double scale);
