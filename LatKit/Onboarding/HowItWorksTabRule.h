#pragma once

#include "Kit/LatHairline.h"

#include <QWidget>
#include <optional>

// The hairline under a tab; under the active one it carries the accent bar, `fill` of its
// width from the left.
class HowItWorksTabRule : public LatHairline
{
    Q_OBJECT
public:
    explicit HowItWorksTabRule(QWidget* parent = nullptr);

    // Null: no bar.
    std::optional<qreal> fill() const { return m_fill; }
    void setFill(std::optional<qreal> fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How many device pixels of the rule the bar covers; -1 without a bar.
    int filledPixels(std::optional<qreal> fill) const;

    std::optional<qreal> m_fill;
};
