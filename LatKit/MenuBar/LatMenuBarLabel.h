#pragma once

#include "Brand/LatMenuBarIcon.h"
#include "Platform/SystemTray.h"
#include "Platform/TrayPanel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class LatMenuEngine;
class LatMenuSetup;
class QSystemTrayIcon;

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
