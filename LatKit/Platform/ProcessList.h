#pragma once

#include <QList>
#include <QString>
#include <memory>

// One of the user's processes, with what it takes to be sure a later signal reaches this very
// process and not one that took over its id.
struct LatProcessInfo
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    qint64 processGroup = 0;
    QString name;          // the kernel's short name (at most 15 bytes on Linux)
    quint64 startTime = 0; // clock ticks after boot
    bool operator==(const LatProcessInfo&) const = default;
};

// The user's own processes.
class LatProcessListService
{
public:
    virtual ~LatProcessListService() = default;

    // Every live process of this user, in ascending id order. A process that has ended (also
    // one its parent hasn't collected yet) is left out.
    virtual QList<LatProcessInfo> processes() const = 0;
    // The program file a process runs, or empty when it can't be told.
    virtual QString executableOf(qint64 pid) const = 0;
    // SIGTERM to the process, only when the same process (id, name and start time, this user's)
    // still runs just before the signal; false when it is gone or changed, or the signal failed.
    virtual bool terminate(const LatProcessInfo& process) = 0;

    static LatProcessListService& shared();
    static std::unique_ptr<LatProcessListService> makeDefault();
};
