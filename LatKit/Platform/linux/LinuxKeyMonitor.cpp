#include "Platform/linux/LinuxKeyMonitor.h"

#include "Platform/LatService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

namespace {

// An event filter on the application. It sees a key event first at the window, then again at
// every widget it is passed on to; a matching press is consumed at the first of these, so it
// is handled once. The shortcut check before a press is accepted (the key goes on as a press
// instead of triggering a shortcut) but not handled: only the press counts.
class LocalKeyFilter final : public QObject
{
public:
    LocalKeyFilter(LatKeyMonitorService::Matcher matches, LatKeyMonitorService::Handler handler)
        : m_matches(std::move(matches)), m_handler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        const LatKeyDown key = LinuxKeyMonitor::keyDown(*static_cast<QKeyEvent*>(event));
        if (!m_matches(key))
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // The handler may remove this monitor: call a copy and touch nothing of ours after.
        const LatKeyMonitorService::Handler handler = m_handler;
        handler(key);
        return true;
    }

private:
    LatKeyMonitorService::Matcher m_matches;
    LatKeyMonitorService::Handler m_handler;
};

class LocalKeyMonitor final : public LatKeyMonitor
{
public:
    LocalKeyMonitor(LatKeyMonitorService::Matcher matches, LatKeyMonitorService::Handler handler)
        : m_filter(new LocalKeyFilter(std::move(matches), std::move(handler)))
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(m_filter);
    }
    ~LocalKeyMonitor() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(m_filter);
        // Later, not now: the monitor may be removed from within the filter's own handler.
        if (m_filter)
            m_filter->deleteLater();
    }

private:
    QPointer<LocalKeyFilter> m_filter;
};

bool platformGivesXkbKeycodes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

LatKeyDown LinuxKeyMonitor::keyDown(const QKeyEvent& event)
{
    LatKeyDown key;
    if (platformGivesXkbKeycodes())
        key.xkbKeycode = event.nativeScanCode();
    key.qtKey = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    key.keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (modifiers.testFlag(Qt::ShiftModifier))
        key.modifiers |= LatKeyDown::shift;
    if (modifiers.testFlag(Qt::ControlModifier))
        key.modifiers |= LatKeyDown::control;
    if (modifiers.testFlag(Qt::AltModifier))
        key.modifiers |= LatKeyDown::option;
    if (modifiers.testFlag(Qt::MetaModifier))
        key.modifiers |= LatKeyDown::command;
    return key;
}

std::unique_ptr<LatKeyMonitor> LinuxKeyMonitorService::addLocalMonitor(Matcher matches, Handler handler)
{
    return std::make_unique<LocalKeyMonitor>(std::move(matches), std::move(handler));
}

LatKeyMonitorService& LatKeyMonitorService::shared() { return LatService<LatKeyMonitorService>::get(); }

std::unique_ptr<LatKeyMonitorService> LatKeyMonitorService::makeDefault()
{
    return std::make_unique<LinuxKeyMonitorService>();
}
