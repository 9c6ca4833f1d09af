#include "Platform/linux/LatKdeServiceShortcuts.h"

#include "Base/LatRegularFile.h"
#include "Platform/linux/LatDesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <functional>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

namespace {

using Service = LatKdeServiceShortcuts::Service;
using Action = LatKdeServiceShortcuts::Action;

// A folder's or a file's identity and time: a change of any of them is a change of the contents.
struct Stamp
{
    qint64 modified = 0; // nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;
    qint64 size = -1;
    bool folder = false;

    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const QString& path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Stamp{qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, quint64(info.st_ino),
                 quint64(info.st_dev), qint64(info.st_size), S_ISDIR(info.st_mode)};
}

qint64 nowNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A time this close to the read may be followed by another change within the same tick.
bool isRacy(const Stamp& stamp, qint64 readAt) { return readAt - stamp.modified < 2000000000LL; }

// What the daemon needs of an entry besides its shortcuts.
struct Entry
{
    Service service;
    bool application = false; // Type=Application
    bool noDisplay = false;
    QStringList onlyShowIn;
    QStringList notShowIn;
};

// "Alt+Space,Alt+F2,Search" → the keys; KDE reads the list apart at its commas.
QStringList shortcutKeys(const LatDesktopEntry& group)
{
    QStringList keys;
    for (const QString& key : group.string(QStringLiteral("X-KDE-Shortcuts")).split(u',')) {
        if (!key.trimmed().isEmpty())
            keys << key.trimmed();
    }
    return keys;
}

// A list value of a desktop entry: items apart at ";" ("\;" keeps one), the empty ones dropped.
QStringList entryList(const LatDesktopEntry& group, const QString& key)
{
    QStringList items;
    QString item;
    const QString value = group.string(key);
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] == u';') {
            item += value[++i];
        } else if (value[i] == u';') {
            if (!item.trimmed().isEmpty())
                items << item.trimmed();
            item.clear();
        } else {
            item += value[i];
        }
    }
    if (!item.trimmed().isEmpty())
        items << item.trimmed();
    return items;
}

std::optional<Entry> parseEntry(QByteArrayView bytes, const QString& id, const QString& locale)
{
    const LatDesktopEntry main = LatDesktopEntry::parse(bytes);
    if (main.boolean(QStringLiteral("Hidden")).value_or(false))
        return std::nullopt; // a deleted entry, which also hides the ones under it
    Entry entry;
    entry.application = main.string(QStringLiteral("Type")) == QLatin1String("Application");
    entry.noDisplay = main.boolean(QStringLiteral("NoDisplay")).value_or(false);
    entry.onlyShowIn = entryList(main, QStringLiteral("OnlyShowIn"));
    entry.notShowIn = entryList(main, QStringLiteral("NotShowIn"));
    entry.service.id = id;
    entry.service.name = main.localeString(QStringLiteral("Name"), locale).trimmed();
    // "Service" entries have no launcher of their own, only actions.
    const QString type = main.string(QStringLiteral("X-KDE-GlobalShortcutType"));
    if (type.isEmpty() || type == QLatin1String("Application"))
        entry.service.actions.append({QStringLiteral("_launch"), entry.service.name, shortcutKeys(main)});
    QSet<QString> listed;
    for (const QString& action : entryList(main, QStringLiteral("Actions"))) {
        if (listed.contains(action))
            continue;
        listed.insert(action);
        const QByteArray group = "Desktop Action " + action.toUtf8();
        const LatDesktopEntry actionGroup = LatDesktopEntry::parse(bytes, group);
        if (!actionGroup.contains(QStringLiteral("Name")))
            continue; // listed without a group: not an action
        entry.service.actions.append(
            {action, actionGroup.localeString(QStringLiteral("Name"), locale).trimmed(), shortcutKeys(actionGroup)});
    }
    return entry;
}

bool declaresKeys(const Service& service)
{
    return std::any_of(service.actions.cbegin(), service.actions.cend(),
                       [](const Action& action) { return !action.keys.isEmpty(); });
}

// Whether an application shows in the current desktop, as KDE decides it: a desktop of
// XDG_CURRENT_DESKTOP named in OnlyShowIn (when there is one) and none in NotShowIn.
bool showsIn(const Entry& entry, const QStringList& desktops)
{
    const auto named = [&](const QStringList& list) {
        return std::any_of(desktops.cbegin(), desktops.cend(),
                           [&](const QString& desktop) { return list.contains(desktop, Qt::CaseInsensitive); });
    };
    if (!entry.onlyShowIn.isEmpty() && !named(entry.onlyShowIn))
        return false;
    return !named(entry.notShowIn);
}

QStringList dataFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (home.startsWith(u'/') ? home : QDir::homePath() + QStringLiteral("/.local/share"));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (dir.startsWith(u'/') && !folders.contains(dir))
            folders << dir;
    }
    return folders;
}

// Bounds on a folder tree that is somebody else's: how deep the applications' subfolders are
// followed, and how many names of one folder are looked at.
constexpr int kMaxDepth = 3;
constexpr int kMaxNames = 20000;

// An entry of a folder that mentions X-KDE-Shortcuts, as last read.
struct CachedEntry
{
    Stamp stamp;
    bool racy = false;
    bool mentionsKeys = false;
    std::optional<Entry> entry; // nothing for a hidden one, or one that doesn't mention the keys
};

// An entry read afresh. Only the few that mention the key are parsed and dated; a change after
// `readAt` dates it as too recent to trust, so it is read again at the next call.
CachedEntry readEntry(const QString& path, const QString& id, const QString& locale, qint64 readAt)
{
    CachedEntry file;
    const auto contents = LatRegularFile::read(path, LatKdeServiceShortcuts::maxEntryBytes);
    file.mentionsKeys = contents && contents->bytes.contains("X-KDE-Shortcuts");
    if (!file.mentionsKeys)
        return file;
    file.entry = parseEntry(contents->bytes, id, locale);
    if (const auto stamp = stampOf(path)) {
        file.stamp = *stamp;
        file.racy = isRacy(*stamp, readAt);
    }
    return file;
}

} // namespace

// One folder as last read: the names of its entries, those among them that mention
// X-KDE-Shortcuts (sorted), and its subfolders (sorted).
struct LatKdeServiceShortcuts::Folder
{
    Stamp stamp;
    bool racy = true;
    QSet<QString> names;
    QStringList declaringNames;
    QHash<QString, CachedEntry> declaring;
    QStringList subfolders;
};

LatKdeServiceShortcuts::LatKdeServiceShortcuts() = default;
LatKdeServiceShortcuts::~LatKdeServiceShortcuts() = default;

QList<LatKdeServiceShortcuts::Service> LatKdeServiceShortcuts::current(const QString& locale)
{
    std::lock_guard lock(m_mutex);
    if (locale != m_locale) {
        m_folders.clear();
        m_locale = locale;
    }
    const qint64 readAt = nowNanoseconds();
    using FolderPtr = std::shared_ptr<Folder>;
    QHash<QString, FolderPtr> visited;

    // The folder as it is now: from the last read where nothing changed, else read again.
    const auto folderAt = [&](const QString& path, bool withSubfolders) -> FolderPtr {
        const auto stamp = stampOf(path);
        if (!stamp || !stamp->folder)
            return nullptr;
        FolderPtr folder = m_folders.value(path);
        if (folder && folder->stamp == *stamp && !folder->racy) {
            for (auto it = folder->declaring.begin(); it != folder->declaring.end(); ++it) {
                const QString file = path + u'/' + it.key();
                const auto stamp = stampOf(file);
                if (!it->racy && stamp == std::optional<Stamp>(it->stamp))
                    continue;
                *it = readEntry(file, it.key(), locale, readAt);
                if (!it->mentionsKeys && stamp) {
                    // It no longer declares keys: kept, dated, so it isn't read at every call.
                    it->stamp = *stamp;
                    it->racy = isRacy(*stamp, readAt);
                }
            }
        } else {
            folder = std::make_shared<Folder>();
            folder->stamp = *stamp;
            folder->racy = isRacy(*stamp, readAt);
            if (DIR* dir = ::opendir(QFile::encodeName(path).constData())) {
                int names = 0;
                while (const dirent* item = ::readdir(dir)) {
                    if (++names > kMaxNames)
                        break;
                    const QString name = QFile::decodeName(item->d_name);
                    if (name.startsWith(u'.'))
                        continue;
                    if (name.endsWith(QLatin1String(".desktop"))) {
                        folder->names.insert(name);
                    } else if (withSubfolders
                               && (item->d_type == DT_DIR
                                   || ((item->d_type == DT_LNK || item->d_type == DT_UNKNOWN)
                                       && QFileInfo(path + u'/' + name).isDir()))) {
                        folder->subfolders << name;
                    }
                }
                ::closedir(dir);
            }
            folder->subfolders.sort();
            // The entries that don't mention the key count by their name alone, which hides the
            // same name further down the folders.
            for (const QString& name : std::as_const(folder->names)) {
                CachedEntry file = readEntry(path + u'/' + name, name, locale, readAt);
                if (file.mentionsKeys) {
                    folder->declaringNames << name;
                    folder->declaring.insert(name, std::move(file));
                }
            }
            folder->declaringNames.sort();
        }
        visited.insert(path, folder);
        return folder;
    };

    // Each folder that holds entries, with the start of its entries' ids: the kglobalaccel
    // folders, then the applications' trees.
    struct Place
    {
        FolderPtr folder;
        QString prefix;
    };
    const QStringList folders = dataFolders();
    QList<Place> components;
    for (const QString& data : folders) {
        if (FolderPtr folder = folderAt(data + QStringLiteral("/kglobalaccel"), false))
            components.append({std::move(folder), QString()});
    }
    QList<Place> applications;
    const std::function<void(const QString&, const QString&, int)> walk
        = [&](const QString& path, const QString& prefix, int depth) {
              FolderPtr folder = folderAt(path, depth < kMaxDepth);
              if (!folder)
                  return;
              applications.append({folder, prefix});
              for (const QString& subfolder : std::as_const(folder->subfolders))
                  walk(path + u'/' + subfolder, prefix + subfolder + u'-', depth + 1);
          };
    for (const QString& data : folders)
        walk(data + QStringLiteral("/applications"), QString(), 0);

    // An id belongs to the first place that has it; the rest are hidden under it.
    const auto heldBefore = [](const QList<Place>& places, qsizetype end, const QString& id) {
        for (qsizetype i = 0; i < end; ++i) {
            if (id.startsWith(places[i].prefix) && places[i].folder->names.contains(id.mid(places[i].prefix.size())))
                return true;
        }
        return false;
    };
    QStringList desktops;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << desktop.trimmed();
    QList<Service> services;
    // A kglobalaccel entry is a component whatever its type, and comes before an application
    // of the same name.
    for (qsizetype i = 0; i < components.size(); ++i) {
        const Folder& folder = *components[i].folder;
        for (const QString& name : folder.declaringNames) {
            const CachedEntry& file = *folder.declaring.constFind(name);
            if (file.entry && !file.entry->noDisplay && declaresKeys(file.entry->service)
                && !heldBefore(components, i, name))
                services << file.entry->service;
        }
    }
    for (qsizetype i = 0; i < applications.size(); ++i) {
        const Folder& folder = *applications[i].folder;
        for (const QString& name : folder.declaringNames) {
            const CachedEntry& file = *folder.declaring.constFind(name);
            const QString id = applications[i].prefix + name;
            if (!file.entry || !file.entry->application || !showsIn(*file.entry, desktops)
                || !declaresKeys(file.entry->service) || heldBefore(applications, i, id)
                || heldBefore(components, components.size(), id))
                continue;
            Service service = file.entry->service;
            service.id = id;
            services << service;
        }
    }

    // Folders that are gone, or no longer among the data folders, are forgotten.
    m_folders = std::move(visited);
    return services;
}
