#pragma once

#include <QObject>
#include <chrono>
#include <functional>

class QTimer;
class QWidget;

// Runs `step` every `interval` while `view` is visible: the first step comes one full
// interval after the view shows, and none comes after it hides. Each showing starts the count
// anew. It pays no attention to reduce motion. Owned by the view.
class OnboardingLoopTicker : public QObject
{
    Q_OBJECT
public:
    OnboardingLoopTicker(QWidget* view, std::chrono::milliseconds interval, std::function<void()> step);

    bool isRunning() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
    QTimer* m_timer;
    std::function<void()> m_step;
};
