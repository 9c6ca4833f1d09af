#include "Core/Services/SetupEnvironment.h"

#include "Core/Engine/EngineController.h"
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

const QList<LatSetupRules::KnownApp>& LatSetupRules::knownApps()
{
    static const QList<KnownApp> table = {
        {QStringLiteral("Rectangle"), QStringLiteral("com.knollsoft.Rectangle")},
        {QStringLiteral("Magnet"), QStringLiteral("com.crowdcafe.windowmagnet")},
        {QStringLiteral("AeroSpace"), QStringLiteral("bobko.aerospace")},
        {QStringLiteral("Amethyst"), QStringLiteral("com.amethyst.Amethyst")},
        {QStringLiteral("Loop"), QStringLiteral("com.MrKai77.Loop")},
        {QStringLiteral("Moom"), QStringLiteral("com.manytricks.Moom")},
        {QStringLiteral("BetterSnapTool"), QStringLiteral("com.hegenberg.BetterSnapTool")},
    };
    return table;
}

const QList<LatSetupRules::KnownProcess>& LatSetupRules::knownProcesses()
{
    static const QList<KnownProcess> table = {
        {QStringLiteral("yabai"), QStringLiteral("yabai")},
        {QStringLiteral("Paneru"), QStringLiteral("paneru")},
    };
    return table;
}

bool LatSetupRules::separateSpacesOn(const LatDefaultsReading& reader)
{
    const auto spans
        = LatDefaultsValue::bool_(reader.value(QStringLiteral("spans-displays"), QStringLiteral("com.apple.spaces")));
    return spans != true;
}

bool LatSetupRules::spacesRearrange(const LatDefaultsReading& reader)
{
    const QString dock = QStringLiteral("com.apple.dock");
    if (!reader.domainExists(dock))
        return false;
    return LatDefaultsValue::bool_(reader.value(QStringLiteral("mru-spaces"), dock)) != false;
}

bool LatSetupRules::hasSideBySide(const QList<QRectF>& frames)
{
    for (qsizetype i = 0; i < frames.size(); ++i) {
        for (qsizetype j = i + 1; j < frames.size(); ++j) {
            const QRectF& a = frames[i];
            const QRectF& b = frames[j];
            const double aMinX = a.x(), aMaxX = a.x() + a.width(), aMinY = a.y(), aMaxY = a.y() + a.height();
            const double bMinX = b.x(), bMaxX = b.x() + b.width(), bMinY = b.y(), bMaxY = b.y() + b.height();
            const double overlap = std::min(aMaxY, bMaxY) - std::max(aMinY, bMinY);
            const bool counts = aMaxX <= bMinX + 1 ? overlap > 1 : (overlap > 1 && bMaxX <= aMinX + 1);
            if (counts)
                return true;
        }
    }
    return false;
}

std::optional<QString> LatSetupRules::windowManagerName(const std::optional<QString>& bundleId,
                                                        const std::optional<QString>& name)
{
    const QString id = bundleId.value_or(QString());
    const QString appName = name.value_or(QString());
    for (const KnownApp& row : knownApps()) {
        if (id.compare(row.bundleId, Qt::CaseInsensitive) == 0)
            return row.name;
    }
    if (appName.contains(QLatin1String("Catenor"), Qt::CaseInsensitive)
        || id.contains(QLatin1String("catenor"), Qt::CaseInsensitive))
        return appName.isEmpty() ? QStringLiteral("Catenor") : appName;
    return std::nullopt;
}

const QStringList& LatTrackpadCheck::domains()
{
    static const QStringList list = {QStringLiteral("com.apple.AppleMultitouchTrackpad"),
                                     QStringLiteral("com.apple.driver.AppleBluetoothMultitouch.trackpad")};
    return list;
}

std::optional<LatTrackpadCheck::Conflict> LatTrackpadCheck::conflict(qint64 fingers, const LatDefaultsReading& reader)
{
    // The gestures live in either trackpad's domain; with neither, the machine has no such
    // setting and nothing to get in the way.
    const auto& all = domains();
    if (std::none_of(all.begin(), all.end(), [&](const QString& domain) { return reader.domainExists(domain); }))
        return std::nullopt;
    const QString swipeKey = fingers == 3 ? QStringLiteral("TrackpadThreeFingerHorizSwipeGesture")
                                          : QStringLiteral("TrackpadFourFingerHorizSwipeGesture");
    QList<std::optional<QJsonValue>> values;
    for (const QString& domain : domains())
        values.append(reader.value(swipeKey, domain));
    if (macOSUsesSwipe(fingers, values))
        return Conflict::macOSSwipe;
    if (fingers == 3) {
        for (const QString& domain : domains()) {
            if (LatDefaultsValue::bool_(reader.value(QStringLiteral("TrackpadThreeFingerDrag"), domain)) == true)
                return Conflict::threeFingerDrag;
        }
    }
    return std::nullopt;
}

bool LatTrackpadCheck::macOSUsesSwipe(qint64 fingers, const QList<std::optional<QJsonValue>>& values)
{
    QList<qint64> numbers;
    for (const auto& value : values) {
        if (const auto n = LatDefaultsValue::integer(value))
            numbers.append(*n);
    }
    if (numbers.isEmpty())
        return fingers == 4;
    return numbers.contains(2);
}
