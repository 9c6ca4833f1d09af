/*
 * Keeps the system login item for this application in step with the launch-at-login preference and
 * with the executable now running. A failed registration or removal is logged, not reported to the
 * caller.
 */
#include "Core/Services/LaunchAtLogin.h"

#include "Platform/LoginItem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

namespace {

void logFailure(LatLoginItemService& item)
{
    QString why = item.lastError();
    // An empty error text still gives the log line a reason.
    if (why.isEmpty())
        why = QStringLiteral("unknown error");
    qWarning().noquote() << QStringLiteral("Lattimo: launch at login change failed: ") + why;
}

} // namespace

void LaunchAtLogin::apply(bool enabled)
{
    LatLoginItemService& item = LatLoginItemService::shared();
    const bool isEnabled = item.status() == LatLoginItemService::Status::enabled;
    // On: also when the item waits for approval; off: only an enabled item is removed.
    if (enabled == isEnabled)
        return;
    const bool done = enabled ? item.registerItem() : item.unregisterItem();
    if (!done)
        logFailure(item);
}

void LaunchAtLogin::followProgram(bool fromBuildTree)
{
    if (fromBuildTree)
        return;
    LatLoginItemService& item = LatLoginItemService::shared();
    // Only an enabled item that points elsewhere is registered again; a disabled or
    // approval-pending item, or one already starting this program, is left as it is.
    if (item.status() != LatLoginItemService::Status::enabled || item.startsThisProgram())
        return;
    if (!item.registerItem())
        logFailure(item);
}

bool LaunchAtLogin::runsFromBuildTree()
{
    return QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/../CMakeCache.txt"));
}
