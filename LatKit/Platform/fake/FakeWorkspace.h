#pragma once

#include "Platform/Workspace.h"

#include <QList>
#include <QStringList>

// Records what was opened or revealed; `opens` decides whether openUrl succeeds.
class FakeWorkspace final : public LatWorkspaceService
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    void revealFile(const QString& path) override { revealed.append(path); }

    bool opens = true;
    QList<QUrl> opened;
    QStringList revealed;
};
