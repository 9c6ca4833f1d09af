#pragma once

#include "Platform/RunningApplications.h"

#include <QHash>

// The running applications a test says are running; counts the lookups and records the
// applications asked to quit (which then leave the list).
class FakeRunningApplications final : public LatRunningApplicationsService
{
public:
    QList<LatRunningApplication> runningApplications(const QList<LatProcessInfo>&) const override
    {
        ++lookups;
        return apps;
    }
    bool terminate(const LatRunningApplication& app) override
    {
        terminated.append(app);
        return apps.removeOne(app);
    }
    QString iconName(const QString& bundleIdentifier) const override { return icons.value(bundleIdentifier); }
    // Changes with the list of applications, as a process start would.
    std::optional<quint64> changeStamp() const override
    {
        size_t stamp = 0;
        for (const LatRunningApplication& app : apps)
            stamp = qHashMulti(stamp, app.processIdentifier, app.bundleIdentifier, app.localizedName);
        return quint64(stamp);
    }
    QList<LatRunningApplication> apps;
    // Icon values by bundle identifier, as installed applications' entries would give them.
    QHash<QString, QString> icons;
    QList<LatRunningApplication> terminated;
    mutable int lookups = 0;
};
