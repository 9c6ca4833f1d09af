/*
 * Builds a pill button whose style kind follows `primary` and whose size comes from the class's
 * fixed metrics.
 */
#include "Onboarding/OnboardingSmallPill.h"

#include "Kit/LatPillButtonStyle.h"

#include <QString>
#include <QWidget>

OnboardingSmallPill::OnboardingSmallPill(bool primary, const QString& text, QWidget* parent)
    : LatPillButton(
        LatPillButtonStyle(primary ? LatPillButtonStyle::Kind::primary : LatPillButtonStyle::Kind::secondary, metrics),
        text, parent)
{}
