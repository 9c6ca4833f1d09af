#pragma once

#include <QString>
#include <QUrl>
#include <memory>

// The desktop's "workspace": opening addresses and files with their default handlers, and
// showing a file in the file manager.
class LatWorkspaceService
{
public:
    virtual ~LatWorkspaceService() = default;

    // Opens the address (a web page, a mailto: link, a file) with the desktop's handler;
    // false when no handler took it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the file selected in the file manager, or at least opens its folder.
    virtual void revealFile(const QString& path) = 0;

    static LatWorkspaceService& shared();
    static std::unique_ptr<LatWorkspaceService> makeDefault();
};
