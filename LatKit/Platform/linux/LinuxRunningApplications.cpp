#include "Platform/LatService.h"
#include "Platform/RunningApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DesktopEntry
{
    QString id;
    QString name;
};

// The program an Exec line starts: its first word that is not "env" or a VAR=value.
QString programOf(const QString& exec)
{
    const QStringList words = exec.split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
        if (word.startsWith(u'"') && word.endsWith(u'"') && word.size() >= 2)
            word = word.mid(1, word.size() - 2);
        if (word == QLatin1String("env") || (word.contains(u'=') && !word.startsWith(u'/')))
            continue;
        return QFileInfo(word).fileName();
    }
    return {};
}

// Program name -> the desktop entry that starts it, from the applications folders in the
// XDG order (an earlier folder's entry wins for the same id).
QHash<QString, DesktopEntry> desktopIndex()
{
    QStringList dataDirs = {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
    const QString xdgDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    dataDirs += xdgDirs.split(u':', Qt::SkipEmptyParts);

    const QString locale = QLocale::system().name(); // e.g. de_DE
    const QString language = locale.section(u'_', 0, 0);
    QHash<QString, DesktopEntry> byProgram;
    QSet<QString> seenIds;
    for (const QString& dataDir : dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(root).relativeFilePath(path);
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);

            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            bool inEntry = false;
            QHash<QString, QString> keys;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(u'[')) {
                    inEntry = line == QLatin1String("[Desktop Entry]");
                    continue;
                }
                const qsizetype eq = line.indexOf(u'=');
                if (!inEntry || eq <= 0 || line.startsWith(u'#'))
                    continue;
                keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
            }
            if (keys.value(QStringLiteral("Type")) != QLatin1String("Application")
                || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
                continue;
            QString name = keys.value(QStringLiteral("Name[%1]").arg(locale));
            if (name.isEmpty())
                name = keys.value(QStringLiteral("Name[%1]").arg(language));
            if (name.isEmpty())
                name = keys.value(QStringLiteral("Name"));
            for (const QString& program : {programOf(keys.value(QStringLiteral("Exec"))),
                                           programOf(keys.value(QStringLiteral("TryExec")))}) {
                if (!program.isEmpty() && !byProgram.contains(program))
                    byProgram.insert(program, {id, name});
            }
        }
    }
    return byProgram;
}

QString readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.read(4096));
}

// The user's own processes that a desktop entry starts.
class LinuxRunningApplications final : public LatRunningApplicationsService
{
public:
    QList<LatRunningApplication> runningApplications() const override
    {
        const auto index = desktopIndex();
        QList<LatRunningApplication> apps;
        if (index.isEmpty())
            return apps;
        const uid_t me = ::getuid();
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : pids) {
            bool ok = false;
            const qint64 pid = entry.toLongLong(&ok);
            if (!ok)
                continue;
            const QString dir = QStringLiteral("/proc/") + entry;
            struct stat st = {};
            if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me)
                continue;
            QStringList names;
            names << QFileInfo(QFile::symLinkTarget(dir + QStringLiteral("/exe"))).fileName();
            names << QFileInfo(readProcFile(dir + QStringLiteral("/cmdline")).section(QChar(0), 0, 0)).fileName();
            names << readProcFile(dir + QStringLiteral("/comm")).trimmed();
            for (const QString& name : std::as_const(names)) {
                const auto found = index.constFind(name);
                if (name.isEmpty() || found == index.constEnd())
                    continue;
                apps.append({pid, found->id, found->name});
                break;
            }
        }
        return apps;
    }
};

} // namespace

LatRunningApplicationsService& LatRunningApplicationsService::shared()
{
    return LatService<LatRunningApplicationsService>::get();
}

std::unique_ptr<LatRunningApplicationsService> LatRunningApplicationsService::makeDefault()
{
    return std::make_unique<LinuxRunningApplications>();
}
