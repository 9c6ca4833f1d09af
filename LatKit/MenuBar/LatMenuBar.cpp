#include "MenuBar/LatMenuBar.h"

#include "Core/App/LatOnboarding.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatTheme.h"
#include "Core/Engine/EngineController.h"
#include "Core/Services/LatSetupChecker.h"
#include "Core/Services/LatUpdater.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatWindowRouter.h"
#include "MenuBar/LatMenuContent.h"
#include "MenuBar/LatMenuEngine.h"
#include "MenuBar/LatMenuSetup.h"
#include "Platform/LatService.h"
#include "Platform/SystemAppearance.h"
#include "Platform/linux/LinuxSystemTray.h"

#include <QCursor>
#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

LatMenuBar::LatMenuBar(LatMenuEngine& engine, LatUpdater& updates, LatMenuSetup& setup, LatSystemTrayService& trays,
                       QObject* parent)
    : QObject(parent)
    , m_trays(trays)
    , m_tray(std::make_unique<QSystemTrayIcon>())
    , m_content(std::make_unique<LatMenuContent>(engine, updates, setup, LatSettingsStore::shared()))
    , m_label(std::make_unique<LatMenuBarLabel>(engine, setup, *m_tray, trays))
{
    m_tray->setContextMenu(m_content->menu());
    // A click opens the menu, as it does in a menu bar; the context menu covers the right
    // button already.
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_content->menu()->popup(QCursor::pos());
    });

    m_content->menu()->installEventFilter(this);
    connect(m_content->menu(), &QMenu::aboutToShow, this, &LatMenuBar::menuAboutToShow);

    // The status item shows as soon as it is made, when there is a tray to show it in. The
    // windows are registered after it; what opens them waits for the event loop.
    if (m_trays.isAvailable())
        m_tray->show();
    QTimer::singleShot(0, this, &LatMenuBar::launched);
}

LatMenuBar::~LatMenuBar()
{
    // The tray lets go of the menu before the menu goes.
    m_tray->setContextMenu(nullptr);
}

bool LatMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, not yet mapped: the last moment to choose where the menu goes.
    if (event->type() == QEvent::Show && watched == m_content->menu())
        placeMenu();
    return QObject::eventFilter(watched, event);
}

void LatMenuBar::placeMenu()
{
    // Trays open the menu at the pointer, over the icon and the panel. Hang it from the
    // icon's edge instead, as a menu bar does, when the tray says where the icon is (a tray
    // that draws the menu itself doesn't).
    QMenu* menu = m_content->menu();
    const QRect icon = m_tray->geometry();
    if (!m_tray->isVisible() || !icon.isValid() || !icon.contains(QCursor::pos()))
        return;
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = menu->sizeHint();
    int x = std::clamp(icon.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    int y = icon.bottom() + 1;
    if (y + size.height() > area.bottom() + 1) // the panel is at the bottom: open upwards
        y = icon.top() - size.height();
    menu->move(x, y);
}

void LatMenuBar::menuAboutToShow()
{
    // "Settings…" is the likely next click. Making that window and drawing it for the first
    // time takes tens of milliseconds, most of it loading fonts and drawing texts once; done
    // while the menu is up, the click only shows it. Not at once: the menu is being drawn, or
    // asked for by the tray, just now.
    if (m_preparing || LatWindowRouter::shared().window(LatWindowId::settings))
        return;
    m_preparing = true;
    QTimer::singleShot(prepareDelay, this, [this] {
        m_preparing = false;
        LatWindowRouter::shared().prepare(LatWindowId::settings);
    });
}

void LatMenuBar::launched()
{
    if (!m_tray->isVisible()) {
        m_trayWait = new QTimer(this);
        m_trayWait->setSingleShot(true);
        connect(m_trayWait, &QTimer::timeout, this, [this] {
            m_trayWait->deleteLater();
            m_trayWait = nullptr;
            // The window another start would show keeps the app reachable. The launch may have
            // shown it already (the onboarding), and the user may have closed it since: that
            // choice stands, as it would after the wait.
            const QString entry = LatOnboarding::entryWindow();
            if (entry != m_openedAtLaunch)
                LatWindowRouter::shared().open(entry);
        });
        m_trayWait->start(trayWait);
        m_trayWatch = m_trays.watch();
        // Queued: the watch is ended on its own word.
        connect(m_trayWatch.get(), &LatSystemTrayWatch::mayHaveChanged, this, &LatMenuBar::trayMayHaveAppeared,
                Qt::QueuedConnection);
        // A tray that came between the first question and the watch would go unseen.
        trayMayHaveAppeared();
    }
    m_openedAtLaunch = m_label->appeared();
}

void LatMenuBar::trayMayHaveAppeared()
{
    if (!m_trayWatch || !m_trays.isAvailable())
        return;
    m_trayWatch.reset();
    delete m_trayWait;
    m_trayWait = nullptr;
    m_tray->show();
}

QObject* latMenuBar(EngineController& controller)
{
    auto engine = LatMenuEngine::of(controller);
    auto setup = LatMenuSetup::of(LatSetupChecker::shared());
    auto* bar = new LatMenuBar(*engine, LatUpdater::shared(), *setup, LatSystemTrayService::shared());
    // Children go after the bar's members, which observe them.
    engine.release()->setParent(bar);
    setup.release()->setParent(bar);
    return bar;
}

// The tray service lives in the platform layer, but its probe is QtWidgets' own, so the
// machine's service is put together here, where the widgets are.
LatSystemTrayService& LatSystemTrayService::shared() { return LatService<LatSystemTrayService>::get(); }

std::unique_ptr<LatSystemTrayService> LatSystemTrayService::makeDefault()
{
    return std::make_unique<LinuxSystemTray>(&QSystemTrayIcon::isSystemTrayAvailable, QDBusConnection::sessionBus(),
                                             LinuxSystemTray::qtXDisplay());
}
