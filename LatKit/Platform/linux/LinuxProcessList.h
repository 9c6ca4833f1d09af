#pragma once

#include "Platform/ProcessList.h"

#include <QByteArray>
#include <QHash>
#include <optional>

// /proc: the processes whose files belong to this user, named and timed by /proc/<pid>/stat.
// Every listing reads every field afresh; the stat files of the user's processes stay open
// between listings (up to a limit), since finding, opening and closing each of them again costs
// more than reading it. Used from one thread.
class LinuxProcessList final : public LatProcessListService
{
public:
    // `procRoot` stands for /proc: tests list a tree of their own making.
    explicit LinuxProcessList(QByteArray procRoot = QByteArrayLiteral("/proc"));
    ~LinuxProcessList() override;
    LinuxProcessList(const LinuxProcessList&) = delete;
    LinuxProcessList& operator=(const LinuxProcessList&) = delete;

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
    qsizetype m_heldLimit;
    mutable QHash<qint64, int> m_held; // stat file descriptors by process id
};
