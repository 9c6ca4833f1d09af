#include "Platform/LatService.h"
#include "Platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

class LinuxWorkspace final : public LatWorkspaceService
{
public:
    bool openUrl(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }

    void revealFile(const QString& path) override
    {
        const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // File managers that implement org.freedesktop.FileManager1 select the file; others
        // only get its folder opened.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"),
                                   QStringLiteral("/org/freedesktop/FileManager1"),
                                   QStringLiteral("org.freedesktop.FileManager1"), bus);
            manager.setTimeout(2000);
            if (manager.isValid()) {
                const QDBusMessage reply =
                    manager.call(QStringLiteral("ShowItems"), QStringList{file.toString()}, QString());
                if (reply.type() == QDBusMessage::ReplyMessage)
                    return;
            }
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
};

} // namespace

LatWorkspaceService& LatWorkspaceService::shared() { return LatService<LatWorkspaceService>::get(); }

std::unique_ptr<LatWorkspaceService> LatWorkspaceService::makeDefault() { return std::make_unique<LinuxWorkspace>(); }
