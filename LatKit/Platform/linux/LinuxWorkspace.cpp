#include "Platform/linux/LinuxWorkspace.h"
#include "Platform/LatService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

// A file manager that is started by the call may take a moment to answer; after this the
// folder opens instead.
constexpr std::chrono::milliseconds kShowItemsTimeout{3000};

void openFolderOf(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

bool LinuxWorkspace::openUrl(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

void LinuxWorkspace::revealFile(const QString& path)
{
    // File managers that implement org.freedesktop.FileManager1 select the file; others
    // only get its folder opened. The call is asynchronous, so a file manager that owns
    // its name and never answers can't hold up the window that asked.
    if (!m_bus.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(kShowItemsTimeout.count())),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError())
            openFolderOf(path);
    });
}

LatWorkspaceService& LatWorkspaceService::shared() { return LatService<LatWorkspaceService>::get(); }

std::unique_ptr<LatWorkspaceService> LatWorkspaceService::makeDefault()
{
    return std::make_unique<LinuxWorkspace>(QDBusConnection::sessionBus());
}
