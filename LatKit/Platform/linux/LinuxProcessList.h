#pragma once

#include "Platform/ProcessList.h"

#include <optional>

// /proc: the processes whose files belong to this user, named and timed by /proc/<pid>/stat.
class LinuxProcessList final : public LatProcessListService
{
public:
    QList<LatProcessInfo> processes() const override;
    QString executableOf(qint64 pid) const override;
    bool terminate(const LatProcessInfo& process) override;

    // One process as /proc describes it now, when it belongs to this user.
    static std::optional<LatProcessInfo> read(qint64 pid);
    // The fields of a /proc/<pid>/stat line; nothing when it doesn't parse or the process has
    // already ended (a zombie).
    static std::optional<LatProcessInfo> parseStat(qint64 pid, const char* text, qsizetype length);
};
