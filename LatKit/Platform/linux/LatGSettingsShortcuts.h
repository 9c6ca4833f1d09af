#pragma once

#include "Platform/DesktopShortcuts.h"
#include "Platform/linux/LatKeybindingList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// GIO's types, declared here so that no GLib header reaches a file that includes Qt's
// (GLib's `signals` member names clash with Qt's keyword).
struct _GSettings;
struct _GSettingsSchema;
struct _GSettingsSchemaSource;
struct LatGioApi;

// Keyboard shortcuts kept in GSettings (GNOME and its family, Cinnamon, MATE), read through
// GIO, which is opened at the first read rather than linked (missing, it gives nothing). Only
// schemas that are installed are touched: GIO aborts the process when asked for a schema it
// doesn't have, or for an object at an invalid path. Every key of a listed schema that holds a
// string or a list of strings is a shortcut; "" and [] switch it off. Where the desktop's
// keyboard settings read a list of their own (LatKeybindingList: GNOME, MATE), a key is named
// as that list names it, and a key the list doesn't show is `Page::unlisted`; without such a
// list, or for a key it has no description of, a key is named by its summary, else by its id in
// words. The settings objects are kept between reads (making one subscribes to the backend's
// change notices); every read asks the backend for the values again.
class LatGSettingsShortcuts
{
public:
    // Custom shortcuts: a list key naming relocatable objects of `itemSchema`, each with a
    // "name" and a "binding" (a string or a list of strings). The list holds the objects'
    // paths, or, with a `pathPrefix`, names to put between the prefix and a final "/". One
    // without a name is named by its "command". The desktop's settings list them all.
    struct CustomList
    {
        QString listSchema;
        QString listKey;
        QString itemSchema;
        QString pathPrefix;
    };
    struct Sources
    {
        QStringList schemas;
        QList<CustomList> custom;
        // The list the desktop's keyboard settings show, where the desktop has one.
        std::optional<LatKeybindingList::Format> list;
    };

    static Sources gnome();
    static Sources cinnamon();
    static Sources mate();

    // Reads through `source` (a reference is taken), else through GIO's default source, which
    // holds the schemas installed on the machine. The keys' summaries come from the schema
    // files in `schemaFolders` (those of `source`), then in the default source's folders.
    explicit LatGSettingsShortcuts(_GSettingsSchemaSource* source = nullptr, const QStringList& schemaFolders = {});
    ~LatGSettingsShortcuts();
    LatGSettingsShortcuts(const LatGSettingsShortcuts&) = delete;
    LatGSettingsShortcuts& operator=(const LatGSettingsShortcuts&) = delete;

    // The shortcuts that are on, in the schemas' order, each schema's keys by name, then the
    // custom ones in their list's order.
    QList<LatDesktopShortcut> read(const Sources& sources);

    // GSettings' own rule for a path it accepts: it starts and ends with "/" and has no "//".
    static bool isValidPath(const QString& path);

private:
    struct Key
    {
        QByteArray name;
        QString summary;
    };
    struct Schema
    {
        _GSettingsSchema* schema = nullptr; // null: not installed
        QList<Key> keys;                    // those holding a string or a list of strings
    };

    const Schema& schema(const QString& id);
    _GSettings* settings(const Schema& schema, const QString& id, const QString& path);
    void readCustom(const CustomList& list, QList<LatDesktopShortcut>& into);

    const LatGioApi* m_gio = nullptr; // null: GIO is missing, nothing is read
    _GSettingsSchemaSource* m_source = nullptr;
    QStringList m_schemaFolders;
    QHash<QString, Schema> m_schemas;
    // By schema id and path; the objects a read didn't use are let go after it.
    QHash<QString, _GSettings*> m_settings;
    QHash<QString, _GSettings*> m_used;
    LatKeybindingList m_list;
};
