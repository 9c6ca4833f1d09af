#pragma once

#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"

#include <QString>
#include <QWidget>

// The Set-up check page's buttons: the kit's pill (primary filled, secondary outlined, hover
// faded with LatTheme::ease) in Geist 12 medium on one line, 12 on each side, exactly 28 high,
// 0.8 while pressed and 0.4 while disabled, pressed or not.
class OnboardingSmallPill : public LatPillButton
{
    Q_OBJECT
public:
    static constexpr LatPillButtonStyle::Metrics metrics{12, 12, 28, true, 0.8, true};

    OnboardingSmallPill(bool primary, const QString& text, QWidget* parent = nullptr);

    bool isPrimary() const { return style().kind == LatPillButtonStyle::Kind::primary; }
};
