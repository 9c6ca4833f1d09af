#pragma once

#include <QSlider>
#include <QWidget>

// The sensitivity slider: 0.1 to 2.0 on integer steps of a thousandth, so any value a user
// can see on the label (two decimals) can be reached. Arrow keys move by 0.01, Page Up and
// Down by 0.1. A screen reader sees a slider named "Sensitivity" whose value is the
// sensitivity itself ("0.35×"), not the integer step.
class SensitivitySlider : public QSlider
{
    Q_OBJECT
public:
    static constexpr double minimum = 0.1;
    static constexpr double maximum = 2.0;
    static constexpr int stepsPerUnit = 1000;

    explicit SensitivitySlider(QWidget* parent = nullptr);

    double sensitivity() const { return double(value()) / stepsPerUnit; }
    // Moves the knob to `sensitivity`, clamped to the range, as the user would (valueChanged
    // is emitted when the position changes).
    void setSensitivity(double sensitivity);
    static int stepFor(double sensitivity);

    // 170 wide where the row has room, down to 90 in a narrow window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
