#pragma once

#include "MenuBar/LatMenuBarLabel.h"
#include "Platform/SystemTray.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

class EngineController;
class LatMenuContent;
class LatMenuEngine;
class LatMenuSetup;
class LatUpdater;
class QSystemTrayIcon;
class QTimer;

// The status item: a tray icon whose menu is the one LatMenuContent, shown as soon as it is
// made when there is a tray. Without a system tray a window opens at launch so the app stays reachable (the
// onboarding until it is completed, else the settings window), and the icon appears as soon as a tray host does: the
// tray service says when one may have come, the bar asks it once then, and stops watching when the tray is there. On X
// or with a session bus nothing wakes the app while it waits. A tray host often starts with the session, just after the
// app: the window waits trayWait for it and doesn't open when it comes within that time.
class LatMenuBar : public QObject
{
    Q_OBJECT
public:
    // `trays` says whether a tray host is there and when one may have come (the shared
    // service in the app; tests give a fake).
    LatMenuBar(LatMenuEngine& engine, LatUpdater& updates, LatMenuSetup& setup, LatSystemTrayService& trays,
               QObject* parent = nullptr);
    ~LatMenuBar() override;

    QSystemTrayIcon& tray() const { return *m_tray; }
    LatMenuContent& content() const { return *m_content; }

    // How long the launch waits for a late tray before it opens a window.
    static constexpr std::chrono::milliseconds trayWait{2000};
    // How long after the menu opens the settings window is prepared (see menuAboutToShow).
    static constexpr std::chrono::milliseconds prepareDelay{250};
    LatMenuBarLabel& label() const { return *m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void launched();
    void trayMayHaveAppeared();
    void placeMenu();
    void menuAboutToShow();

    LatSystemTrayService& m_trays;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<LatMenuContent> m_content;
    std::unique_ptr<LatMenuBarLabel> m_label;
    // Alive only while waiting for a tray.
    std::unique_ptr<LatSystemTrayWatch> m_trayWatch;
    // Alive only during the launch's wait for a tray.
    QTimer* m_trayWait = nullptr;
    // The window the launch itself opened, if any.
    QString m_openedAtLaunch;
    bool m_preparing = false;
};

// The status item of the application, over the shared engine controller, updater, set-up
// checker and settings store. Returns the object that owns it all.
QObject* latMenuBar(EngineController& engine);
