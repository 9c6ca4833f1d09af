// The floor for start-up cost: a plain Qt tray application with an icon and a three-item menu,
// built from the same Qt as Lattimo and doing nothing else.
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap picture(22, 22);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(3, 5, 7, 12), 2, 2);
        p.drawRoundedRect(QRectF(12, 5, 7, 12), 2, 2);
    }

    QMenu menu;
    menu.addAction(QStringLiteral("Settings…"));
    menu.addAction(QStringLiteral("About"));
    QObject::connect(menu.addAction(QStringLiteral("Quit")), &QAction::triggered, &app, &QApplication::quit);

    QSystemTrayIcon tray{QIcon(picture)};
    tray.setContextMenu(&menu);
    tray.show();
    return app.exec();
}
