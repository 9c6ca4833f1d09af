#pragma once

#include <QObject>
#include <QString>

// Runs, watches and stops the engine process.
class EngineController : public QObject
{
    Q_OBJECT
public:
    enum class StateKind { crashed, stopped, running };
    struct State
    {
        StateKind kind = StateKind::stopped;
        QString message; // for crashed
        bool operator==(const State&) const = default;
    };

    static EngineController& shared();

    const State& state() const { return m_state; }
    void start();
    void stop();
    // Stops the engine synchronously at quit; returns at once when there is none.
    void stopForTermination();

signals:
    void stateChanged();

private:
    EngineController();
    State m_state;
};
