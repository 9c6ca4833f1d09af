#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One Lattimo per user: a lock file in the support folder, held for the life of the process.
class LatInstanceLock
{
public:
    enum class Result { acquired, heldByOther, failed };

    Result acquire();
    // Why acquire() failed, for the message on stderr.
    QString errorText() const { return m_error; }
    qint64 otherPid() const { return m_otherPid; }

    static QString lockFilePath();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
    qint64 m_otherPid = 0;
};
