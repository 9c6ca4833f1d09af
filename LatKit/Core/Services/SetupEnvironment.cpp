#include "Core/Services/SetupEnvironment.h"

#include "Core/Engine/EngineController.h"
#include "Core/Services/LatSetupRules.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Platform/Accessibility.h"
#include "Platform/LoginItem.h"
#include "Platform/RunningApplications.h"
#include "Platform/Screens.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <unistd.h>

SetupEnvironment SetupEnvironment::live()
{
    SetupEnvironment env;
    const LatSettings& settings = LatSettingsStore::shared().settings();
    env.swipeEnabled = settings.swipeEnabled;
    env.swipeFingers = settings.engineSwipeFingers();
    switch (LatLoginItemService::shared().status()) {
    case LatLoginItemService::Status::enabled: env.loginItem = LoginItem::enabled; break;
    case LatLoginItemService::Status::requiresApproval: env.loginItem = LoginItem::requiresApproval; break;
    default: env.loginItem = LoginItem::off; break;
    }
    env.accessibilityTrusted = LatAccessibilityService::shared().isProcessTrusted();
    const QList<LatScreen> screens = LatScreensService::shared().screens();
    for (const LatScreen& screen : screens)
        env.screenFrames.append(screen.frame);
    env.windowManagers = liveWindowManagers();
    return env;
}

QList<SetupEnvironment::WindowManager> SetupEnvironment::liveWindowManagers()
{
    // Never offer to quit ourselves or our own engine, as an application or as a process: the
    // engine, anything in its process group, and the helpers (subscriber, queries, commands)
    // this app runs from the engine's executable. An engine that happens to be called like a
    // known manager, or that a desktop entry names, stays unlisted.
    const qint64 self = ::getpid();
    const qint64 engine = EngineController::shared().enginePID().value_or(-1);
    std::optional<QString> engineExecutable; // worked out only when a child of ours is found
    auto isOurs = [&](const LatProcessInfo& process) {
        if (process.pid == self || process.pid == engine || (engine > 0 && process.processGroup == engine))
            return true;
        if (process.parentPid != self)
            return false;
        if (!engineExecutable) {
            const auto located = EngineController::locateEngine();
            engineExecutable = located ? QFileInfo(*located).canonicalFilePath() : QString();
        }
        // A helper that is just ending has no executable left to read; a child of ours then
        // counts as one of them rather than being offered to the user.
        const QString executable = LatProcessListService::shared().executableOf(process.pid);
        return executable.isEmpty() || (!engineExecutable->isEmpty() && executable == *engineExecutable);
    };
    // One listing of the processes serves both the applications and the plain processes.
    QList<LatProcessInfo> processes = runningProcessNames();
    processes.removeIf(isOurs);

    QList<WindowManager> managers;
    const QList<LatRunningApplication> apps = LatRunningApplicationsService::shared().runningApplications(processes);
    for (const LatRunningApplication& app : apps) {
        const auto name = LatSetupRules::windowManagerName(app.bundleIdentifier, app.localizedName);
        if (!name)
            continue;
        managers.append({QStringLiteral("wm-%1").arg(app.processIdentifier), *name,
                         [app] { LatRunningApplicationsService::shared().terminate(app); }});
    }

    const auto& known = LatSetupRules::knownProcesses();
    for (const LatProcessInfo& process : std::as_const(processes)) {
        for (const auto& row : known) {
            if (process.name != row.processName)
                continue;
            managers.append({QStringLiteral("wm-%1-%2").arg(row.processName).arg(process.pid), row.name,
                             [process] { LatProcessListService::shared().terminate(process); }});
            break;
        }
    }
    return managers;
}

QList<LatProcessInfo> SetupEnvironment::runningProcessNames() { return LatProcessListService::shared().processes(); }
