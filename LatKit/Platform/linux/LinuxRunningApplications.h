#pragma once

#include "Platform/RunningApplications.h"

#include <QByteArray>
#include <memory>

// The user's own processes that a desktop entry starts, from /proc and the applications
// folders of XDG_DATA_HOME and XDG_DATA_DIRS.
class LinuxRunningApplications final : public LatRunningApplicationsService
{
public:
    // `procRoot` stands for /proc: tests match a tree of their own making.
    explicit LinuxRunningApplications(QByteArray procRoot = QByteArrayLiteral("/proc"));
    ~LinuxRunningApplications() override;

    QList<LatRunningApplication> runningApplications(const QList<LatProcessInfo>& processes) const override;
    bool terminate(const LatRunningApplication& app) override;
    QString iconName(const QString& bundleIdentifier) const override;
    // The id of the newest process (the last field of loadavg): one small read, no walk.
    std::optional<quint64> changeStamp() const override;

    // How often another process's files were read since this service was made, for tests.
    struct Reads
    {
        int executables = 0;  // exe links
        int environments = 0; // environ files
    };
    Reads reads() const;

private:
    struct State;
    QByteArray m_procRoot;
    std::unique_ptr<State> m_state;
};
