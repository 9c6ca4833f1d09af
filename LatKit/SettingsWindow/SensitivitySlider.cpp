/*
 * Makes the sensitivity slider an integer QSlider whose positions are thousandths of the
 * sensitivity, and gives screen readers an interface that reports and sets the real value instead
 * of the step. The accessible factory is registered once, by the first slider built; stepFor() is
 * the one conversion from a sensitivity to a position, used by both the range and
 * setSensitivity().
 */
#include "SettingsWindow/SensitivitySlider.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "SettingsWindow/GesturesPage.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// Used in place of NaN, so a missing value lands at position 350.
constexpr double defaultSensitivity = 0.35;

// The slider as a screen reader should hear it: its value is the sensitivity, 0.1 to 2.0,
// read out as the label shows it.
class SensitivitySliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SensitivitySliderAccessible(SensitivitySlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return GesturesPage::sensitivityText(slider()->sensitivity());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->sensitivity(); }
    // A disabled slider ignores values set by a screen reader.
    void setCurrentValue(const QVariant& value) override
    {
        if (slider()->isEnabled())
            slider()->setSensitivity(value.toDouble());
    }
    QVariant maximumValue() const override { return SensitivitySlider::maximum; }
    QVariant minimumValue() const override { return SensitivitySlider::minimum; }
    QVariant minimumStepSize() const override
    {
        // With singleStep 10 this reports 10 / 1000 = 0.01.
        return double(slider()->singleStep()) / SensitivitySlider::stepsPerUnit;
    }

private:
    SensitivitySlider* slider() const { return static_cast<SensitivitySlider*>(widget()); }
};

void installAccessibleFactory()
{
    // The function-local static registers the factory on the first call only, however many sliders
    // are built.
    static const LatAccessibleRegistration registration{
        {"SensitivitySlider", latAccessible<SensitivitySliderAccessible, SensitivitySlider>},
    };
}

} // namespace

SensitivitySlider::SensitivitySlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    installAccessibleFactory();
    // The range becomes 100..2000.
    setRange(stepFor(minimum), stepFor(maximum));
    // 1000 / 100 = 10 positions, 0.01 per arrow key; the page step is 100, 0.1.
    setSingleStep(stepsPerUnit / 100);
    setPageStep(stepsPerUnit / 10);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The window tints its controls with the accent, as the original does; Fusion fills the
    // groove with Highlight.
    auto tint = [this] {
        QPalette p = palette();
        p.setColor(QPalette::Highlight, LatTheme::accent);
        setPalette(p);
    };
    tint();
    // The tint runs again on every appearance change, so the palette takes the accent anew.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, tint);
}

int SensitivitySlider::stepFor(double sensitivity)
{
    if (std::isnan(sensitivity))
        sensitivity = defaultSensitivity;
    // Example: 0.3456 gives 345.6, rounded to 346; 5.0 is clamped to 2.0, giving 2000.
    return int(std::lround(std::clamp(sensitivity, minimum, maximum) * stepsPerUnit));
}

void SensitivitySlider::setSensitivity(double sensitivity) { setValue(stepFor(sensitivity)); }

QSize SensitivitySlider::sizeHint() const { return {170, QSlider::sizeHint().height()}; }

QSize SensitivitySlider::minimumSizeHint() const { return {90, QSlider::minimumSizeHint().height()}; }
