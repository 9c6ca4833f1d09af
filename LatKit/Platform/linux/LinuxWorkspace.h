#pragma once

#include "Platform/Workspace.h"

#include <QDBusConnection>

// Opens addresses with the desktop's handlers and reveals files through
// org.freedesktop.FileManager1, else by opening their folder.
class LinuxWorkspace final : public LatWorkspaceService
{
public:
    // Asks the file manager on `bus`; makeDefault() passes the session bus.
    explicit LinuxWorkspace(const QDBusConnection& bus) : m_bus(bus) {}

    bool openUrl(const QUrl& url) override;
    void revealFile(const QString& path) override;

private:
    QDBusConnection m_bus;
};
