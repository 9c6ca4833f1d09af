#include "Onboarding/OnboardingWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"

#include <QCoreApplication>

LatWindowScene latOnboardingWindow()
{
    return {LatWindowId::onboarding, [] {
                auto* w = new QWidget;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "Welcome to %1").arg(LatApp::name()));
                w->setFixedSize(720, 520);
                w->setAutoFillBackground(true);
                return w;
            }};
}
