#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

// The default global shortcuts that KDE Plasma's applications bring in their desktop entries:
// `X-KDE-Shortcuts=Ctrl+Alt+T` for the launcher, and the same key in each `[Desktop Action …]`.
// Plasma 6 registers every application whose entry declares such keys, and every entry of the
// kglobalaccel data folders, and writes kglobalshortcutsrc only for the keys the user changed.
//
// A read runs for every recorded combination, and reading every entry each time would cost
// milliseconds. So each folder is listed and read once and kept until its modification time
// changes (KDE's own service cache goes by the folders' times too), and only the few entries
// that declare keys are parsed; those are checked by their own time as well. A time less than
// two seconds before the read isn't trusted, since a file system's clock may tick coarser than
// two quick changes: such a folder or file is read again at the next call.
class LatKdeServiceShortcuts
{
public:
    struct Action
    {
        QString id;       // "_launch" for the application itself, else the action's id
        QString name;     // the localised Name of the entry, or of the action
        QStringList keys; // the default keys, in KDE's syntax ("Alt+Space")

        bool operator==(const Action&) const = default;
    };
    struct Service
    {
        QString id;            // the component, as kglobalshortcutsrc names it: "org.kde.konsole.desktop"
        QString name;          // the entry's localised Name
        QList<Action> actions; // the launcher first, then the entry's actions in its order

        bool operator==(const Service&) const = default;
    };

    // Entries larger than this are none: the biggest real ones, all translations in, are a few
    // tens of KiB.
    static constexpr qint64 maxEntryBytes = 256 * 1024;

    LatKdeServiceShortcuts();
    ~LatKdeServiceShortcuts();

    // The services that declare default keys, in the data folders (XDG_DATA_HOME, then each of
    // XDG_DATA_DIRS): the kglobalaccel folders' first, then the applications' (a subfolder's
    // entries get ids with "-"), each id from the first folder that has it, whether or not that
    // entry declares keys. As the daemon does, an application the current desktop doesn't show
    // (OnlyShowIn, NotShowIn), a hidden one, and a kglobalaccel entry marked NoDisplay are left
    // out. Names are for the locale `locale` ("de_DE").
    QList<Service> current(const QString& locale);

private:
    struct Folder;
    std::mutex m_mutex;
    QString m_locale; // the names kept are in this one
    QHash<QString, std::shared_ptr<Folder>> m_folders;
};
