#pragma once

#include "Platform/ProcessList.h"

#include <QByteArray>
#include <optional>

// /proc: the processes whose files belong to this user, named and timed by /proc/<pid>/stat.
class LinuxProcessList final : public LatProcessListService
{
public:
    // `procRoot` stands for /proc: tests list a tree of their own making.
    explicit LinuxProcessList(QByteArray procRoot = QByteArrayLiteral("/proc"));

    QList<LatProcessInfo> processes() const override;
    QString executableOf(qint64 pid) const override;
    bool terminate(const LatProcessInfo& process) override;

    // One process as the /proc tree at `procRoot` describes it now, when it belongs to this
    // user.
    static std::optional<LatProcessInfo> read(qint64 pid, const QByteArray& procRoot = QByteArrayLiteral("/proc"));
    // The fields of a /proc/<pid>/stat line; nothing when it doesn't parse or the process has
    // already ended (a zombie).
    static std::optional<LatProcessInfo> parseStat(qint64 pid, const char* text, qsizetype length);

private:
    QByteArray m_procRoot;
};
