#include "Core/Services/LaunchAtLogin.h"

#include "Platform/LoginItem.h"

#include <QDebug>

void LaunchAtLogin::apply(bool enabled)
{
    LatLoginItemService& item = LatLoginItemService::shared();
    const bool isEnabled = item.status() == LatLoginItemService::Status::enabled;
    // On: also when the item waits for approval; off: only an enabled item is removed.
    if (enabled == isEnabled)
        return;
    const bool done = enabled ? item.registerItem() : item.unregisterItem();
    if (!done) {
        QString why = item.lastError();
        if (why.isEmpty())
            why = QStringLiteral("unknown error");
        qWarning().noquote() << QStringLiteral("Lattimo: launch at login change failed: ") + why;
    }
}
