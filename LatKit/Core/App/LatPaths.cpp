#include "Core/App/LatPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString LatPaths::appSupportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Lattimo");
}

QString LatPaths::settingsFile() { return appSupportDir() + QStringLiteral("/settings.json"); }
QString LatPaths::engineConfigFile() { return appSupportDir() + QStringLiteral("/engine.toml"); }
QString LatPaths::engineStateDir() { return appSupportDir() + QStringLiteral("/state"); }
QString LatPaths::logsDir() { return QDir::homePath() + QStringLiteral("/.local/state/Lattimo"); }

namespace {

// `dir` made when missing (its parent must be there), and usable only by us: a folder, not a
// link, owned by this user, that we can enter and write. A folder of ours with looser modes is
// closed to others first.
bool privateFolder(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

} // namespace

QString LatPaths::runtimeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(u'/') && privateFolder(runtime + QStringLiteral("/Lattimo")))
        return runtime + QStringLiteral("/Lattimo");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.startsWith(u'/') && QDir().mkpath(cache) && privateFolder(cache + QStringLiteral("/Lattimo")))
        return cache + QStringLiteral("/Lattimo");
    const QString shared = QDir::tempPath() + QStringLiteral("/Lattimo-%1").arg(::geteuid());
    return privateFolder(shared) ? shared : QString();
}

void LatPaths::ensureDirs()
{
    for (const QString& dir : {appSupportDir(), engineStateDir(), logsDir()})
        QDir().mkpath(dir);
}
