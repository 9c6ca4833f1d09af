#pragma once

#include "Brand/LatMenuBarIcon.h"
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

// The status item's label: the tray icon shows the current workspace and, while a required
// set-up item is missing, the badge; its tooltip is the picture's description. Both follow
// the engine and the checker at once.
//
// Where the tray shows the icon in a window of its own (an XEmbed tray: the tray paints the
// icon into it), the label follows that window: it asks for a slot as wide as the picture
// needs at the slot's height, and inks the picture for the panel around it (see ink()).
class LatMenuBarLabel : public QObject
{
    Q_OBJECT
public:
    LatMenuBarLabel(LatMenuEngine& engine, LatMenuSetup& setup, QSystemTrayIcon& tray, LatSystemTrayService& trays,
                    QObject* parent = nullptr);
    ~LatMenuBarLabel() override;

    // The picture the tray shows now.
    LatMenuBarImage image() const;

    // The label's first appearance, once at launch: while onboarding has not been completed
    // the onboarding window opens (and comes to the front). Returns the window it opened, or
    // an empty id.
    QString appeared();

    // Trays here can't tint a template image, so the picture is inked for its panel: in the
    // colour the tray says its icons take; else in the ink (of the two the app has) that stands
    // out more against the panel's background, as seen behind the icon; else, with the panel
    // unseen (a tray that draws the icon itself), in the ink of the desktop's own appearance,
    // which panels mostly follow: dark on a light desktop, light on a dark one. The app's own
    // appearance setting plays no part.
    static QColor ink(const LatTrayPanelColors& panel, bool desktopPrefersDark);
    QColor ink() const;

    // The width of a tray slot `height` pixels high (device-independent, at `dpr` device pixels
    // each) in which `picture` fills the height as designed: its 18 points across the slot's
    // height, so the bars take 13/18 of it.
    static int slotWidth(const LatMenuBarImage& picture, int height, qreal dpr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void paintedInto(QWidget* slot);
    void followSlot();
    void fitSlot();

    LatMenuEngine& m_engine;
    LatMenuSetup& m_setup;
    QSystemTrayIcon& m_tray;
    LatSystemTrayService& m_trays;
    // Made once the tray shows the icon in a window of its own.
    std::unique_ptr<LatTrayPanel> m_panel;
    // The window the tray paints the icon into.
    QPointer<QWidget> m_slot;
    bool m_fitting = false;
};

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
