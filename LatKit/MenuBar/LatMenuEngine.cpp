/*
 * Presents a shared EngineController through the LatMenuEngine interface. ControllerEngine
 * forwards every query and verb straight to the controller and re-emits its two change signals as
 * its own, so menu code listens only to the interface.
 */
#include "MenuBar/LatMenuEngine.h"

namespace {

class ControllerEngine final : public LatMenuEngine
{
public:
    explicit ControllerEngine(EngineController& engine) : m_engine(engine)
    {
        connect(&engine, &EngineController::stateChanged, this, &LatMenuEngine::stateChanged);
        connect(&engine, &EngineController::currentWorkspaceChanged, this, &LatMenuEngine::currentWorkspaceChanged);
    }

    EngineController::State state() const override { return m_engine.state(); }
    std::optional<int> currentWorkspace() const override { return m_engine.currentWorkspace(); }
    void start() override { m_engine.start(); }
    void stop() override { m_engine.stop(); }
    void send(const QStringList& words) override { m_engine.send(words); }

private:
    // A reference, not ownership: the controller must outlive this wrapper, which keeps no state
    // of its own.
    EngineController& m_engine;
};

} // namespace

std::unique_ptr<LatMenuEngine> LatMenuEngine::of(EngineController& engine)
{
    return std::make_unique<ControllerEngine>(engine);
}
