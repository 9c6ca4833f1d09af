#pragma once

#include "Brand/LatMenuBarIcon.h"
#include "Platform/SystemTray.h"

#include <QObject>
#include <memory>

class EngineController;
class LatMenuContent;
class LatMenuEngine;
class LatMenuSetup;
class LatUpdater;
class QSystemTrayIcon;
class QTimer;

// The status item's label: the tray icon shows the current workspace and, while a required
// set-up item is missing, the badge; its tooltip is the picture's description. Both follow
// the engine and the checker at once.
class LatMenuBarLabel : public QObject
{
    Q_OBJECT
public:
    LatMenuBarLabel(LatMenuEngine& engine, LatMenuSetup& setup, QSystemTrayIcon& tray, QObject* parent = nullptr);

    // The picture the tray shows now.
    LatMenuBarImage image() const;

    // The label's first appearance, once at launch: while onboarding has not been completed
    // the onboarding window opens (and comes to the front).
    void appeared();

    // Trays here can't tint a template image, and the app can't see the panel's colour, so
    // the picture takes the ink of the desktop's own appearance, which panels follow: dark on
    // a light desktop, light on a dark one. The app's own appearance setting plays no part.
    static QColor ink();

private:
    void refresh();

    LatMenuEngine& m_engine;
    LatMenuSetup& m_setup;
    QSystemTrayIcon& m_tray;
};

// The status item: a tray icon whose menu is the one LatMenuContent, shown as soon as it is
// made when there is a tray. Without a system tray a window opens at launch so the app stays reachable (the
// onboarding until it is completed, else the settings window), and the icon appears as soon as a tray host does: the tray service says when one may have come, the bar asks it once
// then, and stops watching when the tray is there. On X or with a session bus nothing wakes
// the app while it waits. A tray host often starts with the session, just after the app: the
// window waits trayWaitMs for it and doesn't open when it comes within that time.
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
    static constexpr int trayWaitMs = 2000;
    // How long after the menu opens the settings window is prepared (see menuWillShow).
    static constexpr int prepareDelayMs = 250;
    LatMenuBarLabel& label() const { return *m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void launched();
    void trayMayHaveAppeared();
    void placeMenu();
    void menuWillShow();

    LatSystemTrayService& m_trays;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::unique_ptr<LatMenuContent> m_content;
    std::unique_ptr<LatMenuBarLabel> m_label;
    // Alive only while waiting for a tray.
    std::unique_ptr<LatSystemTrayWatch> m_trayWatch;
    // Alive only during the launch's wait for a tray.
    QTimer* m_trayWait = nullptr;
    bool m_preparing = false;
};

// The status item of the application, over the shared engine controller, updater, set-up
// checker and settings store. Returns the object that owns it all.
QObject* latMenuBar(EngineController& engine);
