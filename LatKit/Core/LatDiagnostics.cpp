/*
 * Builds a diagnostics snapshot from the app version and the store's current settings; text()
 * prints only the version line.
 */
#include "Core/LatDiagnostics.h"

#include "Core/LatApp.h"
#include "Core/LatSettingsStore.h"

LatDiagnostics LatDiagnostics::current()
{
    LatDiagnostics d;
    d.appVersion = LatApp::version();
    d.settings = LatSettingsStore::shared().settings();
    return d;
}

QString LatDiagnostics::text() const
{
    return QStringLiteral("Diagnostics\nApp: Lattimo ") + appVersion;
}
