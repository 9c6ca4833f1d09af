#pragma once

#include "Platform/linux/LatDesktopNames.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The shortcuts a desktop's keyboard settings list, from the files its settings read: GNOME's
// Settings the "gnome-control-center/keybindings/*.xml" of the data folders (shipped by mutter,
// gnome-shell and gnome-control-center), MATE's Keyboard Shortcuts
// "mate-control-center/keybindings/*.xml" (marco, mate-control-center). Each file is a section
// (<KeyListEntries name=… schema=… package=…>) of entries (<KeyListEntry name=… description=…>)
// naming a GSettings key; the description, translated through the file's gettext package (else
// the settings' own domain), is the name the settings show.
//
// The files are read as those settings read them: the data folders in XDG_DATA_DIRS order, each
// folder's files by name, a file name taken from the first folder that has it; a file that isn't
// well-formed, names no section or no entry, or belongs to another window manager, is passed
// over; a key listed twice keeps its first entry. Each file is parsed once per modification
// time (and size and inode): a read checks the folders and files and reuses what didn't change.
class LatKeybindingList
{
public:
    // How one desktop's settings read the files.
    struct Format
    {
        QString folder;             // below each data folder
        QByteArray defaultDomain;   // for a file that names no gettext package
        QStringList windowManagers; // a file made for another window manager is passed over; empty: none is
        // GNOME: an entry's "schema" is its key's own, over the section's. MATE: it names the
        // schema of a condition on showing the entry, not the key's.
        bool entrySchemaIsTheKeys = false;

        bool operator==(const Format&) const = default;
    };
    static Format gnome();
    static Format mate();

    struct Entry
    {
        QString name;      // the translated description; empty when the entry gives none
        bool shown = true; // false: listed as hidden

        bool operator==(const Entry&) const = default;
    };
    // By "schema id" + "\n" + "key name".
    using Entries = QHash<QString, Entry>;
    static QString entryKey(const QString& schema, const QString& key);

    // The entries of all the files; nothing when no file could be taken (none installed), so that
    // the caller can tell "not listed" from "no list".
    std::optional<Entries> read(const Format& format);

private:
    struct File
    {
        QString name;
        QString path;
        LatDesktopNames::Stamp stamp;                            // as last read
        std::optional<QList<std::pair<QString, Entry>>> entries; // nothing: passed over
    };
    struct Folder
    {
        LatDesktopNames::Stamp stamp; // as last listed
        QList<File> files;            // by name
    };
    struct State
    {
        Format format;
        QStringList folders;
        QHash<QString, Folder> byPath;
        bool read = false;
        std::optional<Entries> merged;
    };

    // Brings `folder` up to date; true when anything in it changed.
    bool refresh(const QString& path, Folder& folder, const Format& format);

    QHash<QString, State> m_states; // by the format's folder
};
