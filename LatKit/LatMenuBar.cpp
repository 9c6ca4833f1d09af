/*
 * Puts an icon in the system tray whose menu opens the settings or onboarding window through the
 * shared window router, or quits. latMenuBar() returns the controller without a parent; the menu
 * and tray icon are its members and go with it.
 */
#include "LatMenuBar.h"

#include "Core/EngineController.h"
#include "Core/LatApplication.h"
#include "Core/LatOnboarding.h"
#include "Core/LatWindowId.h"
#include "LatWindowRouter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

QIcon placeholderIcon()
{
    // A 22 × 22 transparent pixmap with three white rounded bars, 4 wide and 12 tall, at x = 3, 9
    // and 15.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(3 + i * 6, 5, 4, 12), 1, 1);
    return QIcon(pm);
}

class LatMenuBarController : public QObject
{
public:
    explicit LatMenuBarController(EngineController& engine)
    {
        auto* settings = m_menu.addAction(QCoreApplication::translate("Lattimo", "Settings…"));
        connect(settings, &QAction::triggered, this, [] { LatWindowRouter::shared().open(LatWindowId::settings); });
        auto* onboarding = m_menu.addAction(QCoreApplication::translate("Lattimo", "Show Onboarding"));
        connect(onboarding, &QAction::triggered, this,
                [] { LatWindowRouter::shared().open(LatWindowId::onboarding); });
        m_menu.addSeparator();
        auto* quit = m_menu.addAction(QCoreApplication::translate("Lattimo", "Quit Lattimo"));
        connect(quit, &QAction::triggered, this, [] { LatApplication::terminate(); });

        m_tray.setIcon(placeholderIcon());
        m_tray.setToolTip(QStringLiteral("Lattimo"));
        // m_tray is declared after m_menu, so it is destroyed before the menu it shows.
        m_tray.setContextMenu(&m_menu);
        m_tray.show();

        // The label's first appearance: a user who hasn't finished onboarding is led there.
        QTimer::singleShot(0, this, [] {
            // Runs from a zero timer, so only after the constructor has returned and the event
            // loop is running.
            if (!LatOnboarding::isCompleted())
                LatWindowRouter::shared().open(LatWindowId::onboarding);
        });
        Q_UNUSED(engine);
    }

private:
    QMenu m_menu;
    QSystemTrayIcon m_tray;
};

} // namespace

QObject* latMenuBar(EngineController& engine) { return new LatMenuBarController(engine); }
