#pragma once

#include "Core/Engine/EngineController.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

// The engine as the status item and its menu see it: its published state and workspace, and
// the verbs the menu uses. The application's is the shared EngineController itself
// (LatMenuEngine::of); menu tests put in one whose state they set directly, since the real
// controller only changes state by running processes.
class LatMenuEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual EngineController::State state() const = 0;
    virtual std::optional<int> currentWorkspace() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void send(const QStringList& words) = 0;

    bool isRunning() const { return state().kind == EngineController::StateKind::running; }

    // The controller, seen through this interface; follows it for as long as both live.
    static std::unique_ptr<LatMenuEngine> of(EngineController& engine);

signals:
    void stateChanged();
    void currentWorkspaceChanged();
};
