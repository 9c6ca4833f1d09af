#pragma once

#include "Platform/RunningApplications.h"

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
    QList<LatRunningApplication> apps;
    QList<LatRunningApplication> terminated;
    mutable int lookups = 0;
};
