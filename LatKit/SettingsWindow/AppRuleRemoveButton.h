#pragma once

#include "Kit/LatHoverButton.h"

// The round remove button: "xmark" in a 24 × 24 circle with a `line` border; under the pointer
// the mark turns `accent` and the circle fills with `fillStrong`. Tool tip "Remove rule".
class AppRuleRemoveButton : public LatHoverButton
{
    Q_OBJECT
public:
    explicit AppRuleRemoveButton(QWidget* parent = nullptr);

    static constexpr int side = 24;
    QSize sizeHint() const override { return {side, side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
