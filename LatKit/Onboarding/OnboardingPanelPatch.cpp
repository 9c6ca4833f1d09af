/*
 * Fills the damaged rectangle with the resolved panel colour; being marked opaque, Qt skips
 * painting what lies beneath.
 */
#include "Onboarding/OnboardingPanelPatch.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

OnboardingPanelPatch::OnboardingPanelPatch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void OnboardingPanelPatch::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), LatTheme::panel.resolve());
}
