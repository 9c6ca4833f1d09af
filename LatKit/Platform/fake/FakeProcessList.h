#pragma once

#include "Platform/ProcessList.h"

#include <QHash>

// Processes a test lists; records the processes it was asked to end and removes them.
class FakeProcessList final : public LatProcessListService
{
public:
    QList<LatProcessInfo> processes() const override
    {
        ++listings;
        return list;
    }
    QString executableOf(qint64 pid) const override { return executables.value(pid); }
    bool terminate(const LatProcessInfo& process) override
    {
        terminated.append(process);
        return list.removeOne(process);
    }

    QList<LatProcessInfo> list;
    QHash<qint64, QString> executables;
    QList<LatProcessInfo> terminated;
    mutable int listings = 0;
};
