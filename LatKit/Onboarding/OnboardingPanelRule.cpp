/*
 * Draws a one-pixel hairline in the theme's panel line colour, fixed in height and stretched to
 * whatever width its layout gives.
 */
#include "Onboarding/OnboardingPanelRule.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

OnboardingPanelRule::OnboardingPanelRule(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OnboardingPanelRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    LatSurface::fillHairline(painter, rect(), LatTheme::panelLine);
}
