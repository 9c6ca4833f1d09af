#pragma once

#include <QString>

// One Lattimo per user: an exclusive lock on a file in the support folder, held for the life of
// the process. The kernel lets go of it when the process ends, however it ends, so a lock is
// never stale, whatever its age, and another process that took over a dead one's id can't
// seem to hold it.
class LatInstanceLock
{
public:
    enum class Result { acquired, heldByOther, failed };

    LatInstanceLock() = default;
    ~LatInstanceLock();
    LatInstanceLock(const LatInstanceLock&) = delete;
    LatInstanceLock& operator=(const LatInstanceLock&) = delete;

    Result acquire();
    // Why acquire() failed, for the message on stderr.
    QString errorText() const { return m_error; }
    // The holder's process id, as it wrote it into the file (0 when it can't be read).
    qint64 otherPid() const { return m_otherPid; }

    static QString lockFilePath();

private:
    int m_fd = -1;
    QString m_error;
    qint64 m_otherPid = 0;
};
