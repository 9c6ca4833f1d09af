#pragma once

#include <QWidget>

// Three window-control dots `size` across, 0.7 size apart: red, yellow and green while
// active, white at 0.16 otherwise. Hidden from a screen reader.
class OnboardingTrafficLights : public QWidget
{
    Q_OBJECT
public:
    OnboardingTrafficLights(qreal size, bool isActive, QWidget* parent = nullptr);

    qreal dotSize() const { return m_size; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    static QColor color(int index, bool isActive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
    bool m_active;
};
