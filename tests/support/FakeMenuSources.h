#pragma once

// Stand-ins for the engine and the set-up checker as the status item sees them: a test sets
// their state directly and reads back what the menu asked of the engine.
#include "MenuBar/LatMenuEngine.h"
#include "MenuBar/LatMenuSetup.h"

#include <QList>
#include <QStringList>

class FakeMenuEngine final : public LatMenuEngine
{
public:
    EngineController::State state() const override { return m_state; }
    std::optional<int> currentWorkspace() const override { return m_workspace; }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void send(const QStringList& words) override { sent.append(words); }

    void setState(const EngineController::State& state)
    {
        if (m_state == state)
            return;
        m_state = state;
        emit stateChanged();
    }
    void setWorkspace(std::optional<int> workspace)
    {
        if (m_workspace == workspace)
            return;
        m_workspace = workspace;
        emit currentWorkspaceChanged();
    }

    int starts = 0;
    int stops = 0;
    QList<QStringList> sent;

private:
    EngineController::State m_state = EngineController::State::running();
    std::optional<int> m_workspace;
};

class FakeMenuSetup final : public LatMenuSetup
{
public:
    bool hasRequiredFailure() const override { return m_failure; }
    void setFailure(bool failure)
    {
        if (m_failure == failure)
            return;
        m_failure = failure;
        emit changed();
    }

private:
    bool m_failure = false;
};
