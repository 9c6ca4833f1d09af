#pragma once

#include "Platform/RunningApplications.h"

// The running applications a test says are running; counts the lookups.
class FakeRunningApplications final : public LatRunningApplicationsService
{
public:
    QList<LatRunningApplication> runningApplications() const override
    {
        ++lookups;
        return apps;
    }
    QList<LatRunningApplication> apps;
    mutable int lookups = 0;
};
