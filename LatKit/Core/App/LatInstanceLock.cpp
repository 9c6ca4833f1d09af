#include "Core/App/LatInstanceLock.h"

#include "Core/App/LatPaths.h"

#include <QDir>
#include <QFileInfo>

QString LatInstanceLock::lockFilePath() { return LatPaths::appSupportDir() + QStringLiteral("/lattimo.lock"); }

LatInstanceLock::Result LatInstanceLock::acquire()
{
    const QString dir = LatPaths::appSupportDir();
    if (!QDir().mkpath(dir)) {
        m_error = QStringLiteral("can't create the folder %1").arg(dir);
        return Result::failed;
    }
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Never stale by age (the app runs for days); a lock whose process is gone is still
    // taken over, since QLockFile checks that its owner is alive.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Result::acquired;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError: {
        QString host, app;
        m_lock->getLockInfo(&m_otherPid, &host, &app);
        return Result::heldByOther;
    }
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no permission to write in %1").arg(dir);
        return Result::failed;
    default: m_error = QStringLiteral("can't create %1").arg(lockFilePath()); return Result::failed;
    }
}
