#include "Core/App/LatPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

QString modeText(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(4, u'0'); }

// Lists the folder open at `fd` for the first entry that belongs to another user: its name and
// owner in `name` and `owner` (name empty when all are ours). False when it can't be listed.
bool findForeignEntry(int fd, QString& name, uid_t& owner)
{
    DIR* listing = ::fdopendir(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!listing)
        return false;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat st = {};
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != ::geteuid()) {
            name = QFile::decodeName(entry->d_name);
            owner = st.st_uid;
            break;
        }
    }
    ::closedir(listing);
    return true;
}

// `dir` made when missing (its parent must be there), and usable only by us: a folder, not a
// link, that we can enter and write, owned by this user. What others could write isn't trusted:
// while a folder stood open to them they could leave a lock file held by a process of theirs
// and a socket that answers, which a start would take for a running Lattimo, and narrowing the
// modes afterwards wouldn't take those out. So, as ssh does with a loose ~/.ssh, such a folder
// (or one holding anything of another user's) is passed over, with `why` saying so. Looser read
// and search modes let nothing in; those are narrowed to 0700.
bool privateFolder(const QString& dir, QString& why)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st = {};
        if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            why = QStringLiteral("%1 is a link, not a folder").arg(dir);
        return false;
    }
    const auto use = [&] {
        struct stat st = {};
        if (::fstat(fd, &st) != 0)
            return false;
        if (st.st_uid != ::geteuid()) {
            why = QStringLiteral("%1 belongs to another user (uid %2)").arg(dir).arg(st.st_uid);
            return false;
        }
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            why = QStringLiteral("%1 can be written by other users (mode %2)").arg(dir, modeText(st.st_mode));
            return false;
        }
        QString entry;
        uid_t owner = 0;
        if (!findForeignEntry(fd, entry, owner))
            return false;
        if (!entry.isEmpty()) {
            why = QStringLiteral("%1 holds %2, which belongs to another user (uid %3)").arg(dir, entry).arg(owner);
            return false;
        }
        if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
            return false;
        return ::access(path.constData(), W_OK | X_OK) == 0;
    };
    const bool usable = use();
    ::close(fd);
    return usable;
}

} // namespace

QString LatPaths::runtimeDir(QStringList* untrusted)
{
    const auto take = [untrusted](const QString& dir) {
        QString why;
        if (privateFolder(dir, why))
            return true;
        if (untrusted && !why.isEmpty())
            untrusted->append(why + QStringLiteral(": nothing in it is trusted, so it isn't used"));
        return false;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(u'/') && take(runtime + QStringLiteral("/Lattimo")))
        return runtime + QStringLiteral("/Lattimo");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.startsWith(u'/') && QDir().mkpath(cache) && take(cache + QStringLiteral("/Lattimo")))
        return cache + QStringLiteral("/Lattimo");
    const QString shared = QDir::tempPath() + QStringLiteral("/Lattimo-%1").arg(::geteuid());
    return take(shared) ? shared : QString();
}

void LatPaths::ensureDirs()
{
    for (const QString& dir : {appSupportDir(), engineStateDir(), logsDir()})
        QDir().mkpath(dir);
}
