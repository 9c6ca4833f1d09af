#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <chrono>

class LatUpdater;
class QSocketNotifier;

// The application's delegate: quitting, SIGTERM and SIGINT, the set-up checker's start and
// the appearance that follows the settings. However the application ends (the menu's quit,
// SIGTERM, SIGINT, the event loop's end), the settings' queued writes land first.
class LatAppDelegate : public QObject
{
    Q_OBJECT
public:
    LatAppDelegate();
    ~LatAppDelegate() override;

    // Applies the appearance; the set-up checker starts and the fonts are registered
    // afterLaunchDelay later, once the status item has had time to appear.
    void start();
    static constexpr std::chrono::milliseconds afterLaunchDelay{250};
    // Runs before the application quits (LatApplication::quit()): stops the engine and lands
    // the settings' queued writes; returns true, the application then quits at once.
    bool prepareToQuit();

private:
    void installSignalHandlers();
    void handleSignal();

    QList<QSocketNotifier*> m_signalSources;
    QMetaObject::Connection m_appearanceObserver;
    LatUpdater& m_updater;
};
