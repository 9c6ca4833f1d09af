#include "Onboarding/OnboardingLoopTicker.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

OnboardingLoopTicker::OnboardingLoopTicker(QWidget* view, std::chrono::milliseconds interval,
                                           std::function<void()> step)
    : QObject(view), m_view(view), m_timer(new QTimer(this)), m_step(std::move(step))
{
    // Precise: a coarse timer may fire up to 5 % early, and a step must never come before its
    // full interval has passed.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(std::max(interval, std::chrono::milliseconds::zero()));
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A hide that hasn't reached the filter yet (an ancestor hidden) still stops the step.
        if (!m_view->isVisible()) {
            m_timer->stop();
            return;
        }
        m_step();
    });
    view->installEventFilter(this);
    if (view->isVisible())
        m_timer->start();
}

bool OnboardingLoopTicker::isRunning() const { return m_timer->isActive(); }

bool OnboardingLoopTicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            m_timer->start();
        else if (event->type() == QEvent::Hide)
            m_timer->stop();
    }
    return QObject::eventFilter(watched, event);
}
