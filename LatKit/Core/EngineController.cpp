#include "Core/EngineController.h"

#include <QCoreApplication>

EngineController& EngineController::shared()
{
    static EngineController* controller = new EngineController;
    return *controller;
}

EngineController::EngineController()
{
    // The application's will-terminate: stop again, which finds nothing to do after a quit.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &EngineController::stopForTermination);
}

void EngineController::start() {}
void EngineController::stop() {}
void EngineController::stopForTermination() {}
