#include "Core/App/LatPaths.h"

#include <QDir>
#include <QStandardPaths>

QString LatPaths::appSupportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lattimo");
}

QString LatPaths::settingsFile() { return appSupportDir() + QStringLiteral("/settings.json"); }
QString LatPaths::engineConfigFile() { return appSupportDir() + QStringLiteral("/engine.toml"); }
QString LatPaths::engineStateDir() { return appSupportDir() + QStringLiteral("/state"); }
QString LatPaths::logsDir() { return QDir::homePath() + QStringLiteral("/.local/state/Lattimo"); }

void LatPaths::ensureDirs()
{
    for (const QString& dir : {appSupportDir(), engineStateDir(), logsDir()})
        QDir().mkpath(dir);
}
