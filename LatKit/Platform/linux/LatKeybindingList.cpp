/*
 * Parses the keybinding XML files that a desktop's keyboard settings read and merges them into one
 * table keyed by schema and key. read() keeps one State per format folder, walks the data folders
 * and calls refresh() on each. refresh() relists a folder only when its stamp moves, and reparses
 * a file only when its own stamp moves, keeping the parsed entries in the File. When nothing
 * changed, the previous merged table is returned as is; otherwise the table is rebuilt from the
 * files in folder order, where the first file name and the first key win.
 */
#include "Platform/linux/LatKeybindingList.h"

#include "Base/LatRegularFile.h"
#include "Platform/linux/LatDesktopNames.h"

#include <QDir>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using Entry = LatKeybindingList::Entry;
using Format = LatKeybindingList::Format;

// The files are a few KiB (GNOME's largest, with its translations inline, about 5).
constexpr qint64 kMaxFileBytes = 1024 * 1024;

QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// One file's entries in its order; nothing for a file the settings pass over.
std::optional<QList<std::pair<QString, Entry>>> parseFile(const QByteArray& bytes, const Format& format)
{
    // An entry as written, before its section's schema and domain are settled; a KeyListEntries
    // element may set or replace them anywhere in the file, so entries are resolved only after the
    // whole file is read.
    struct Raw
    {
        QString key;
        QString schema;
        QString description;
        QString context;
        QString reverse;
        bool hidden = false;
    };
    QList<Raw> raws;
    QString section;
    QString sectionSchema;
    QString windowManager;
    QByteArray package;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // Only start elements matter; text and end elements are skipped, and an XML error ends the
        // loop through atEnd().
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        // Like the settings, an empty attribute counts as none, and a repeated section attribute
        // replaces the earlier one.
        const auto take = [&](const char* name, QString& into) {
            const QString value = attribute(attributes, name);
            if (!value.isEmpty())
                into = value;
        };
        if (xml.name() == QLatin1String("KeyListEntries")) {
            take("name", section);
            take("schema", sectionSchema);
            take("wm_name", windowManager);
            if (const QString value = attribute(attributes, "package"); !value.isEmpty())
                package = value.toUtf8();
        } else if (xml.name() == QLatin1String("KeyListEntry")) {
            // Elements without a name (GNOME's inline translations of a description) are none.
            Raw raw;
            take("name", raw.key);
            if (raw.key.isEmpty())
                continue;
            // With MATE's format the entry's schema attribute is ignored, so each entry takes the
            // section's schema.
            if (format.entrySchemaIsTheKeys)
                take("schema", raw.schema);
            take("description", raw.description);
            take("msgctxt", raw.context);
            take("reverse-entry", raw.reverse);
            raw.hidden = attribute(attributes, "hidden") == QLatin1String("true");
            raws.append(raw);
        }
    }
    // A malformed file or one with no section name gives nothing, which read() treats as passed
    // over rather than empty.
    if (xml.hasError() || section.isEmpty())
        return std::nullopt;
    // A file naming a window manager is dropped only when the format lists managers and that one
    // isn't among them; a file without wm_name is always kept.
    if (!windowManager.isEmpty() && !format.windowManagers.isEmpty() && !format.windowManagers.contains(windowManager))
        return std::nullopt;

    const QByteArray domain = package.isEmpty() ? format.defaultDomain : package;
    // Gathered first so that a reverse-entry can name a partner that comes later in the file; for
    // a key listed twice, the last hidden flag is the one kept here.
    QHash<QString, bool> hiddenByKey;
    for (const Raw& raw : std::as_const(raws))
        hiddenByKey.insert(raw.key, raw.hidden);
    QList<std::pair<QString, Entry>> entries;
    for (const Raw& raw : std::as_const(raws)) {
        const QString schema = raw.schema.isEmpty() ? sectionSchema : raw.schema;
        // With neither an entry schema nor a section schema there is no key to name, so the entry
        // is skipped.
        if (schema.isEmpty())
            continue;
        Entry entry;
        if (!raw.description.isEmpty())
            entry.name
                = LatDesktopNames::translated(domain, raw.description.toUtf8(), raw.context.toUtf8()).simplified();
        // A hidden entry paired with a shown one of its section ("switch-windows-backward" with
        // "switch-windows") takes its keys from that one, with Shift: the settings change both.
        const auto partner = hiddenByKey.constFind(raw.reverse);
        // Example: "switch-windows-backward" hidden, with reverse-entry "switch-windows" not
        // hidden, gives shown = true; if the partner is hidden too or absent, shown stays false.
        entry.shown = !raw.hidden || (!raw.reverse.isEmpty() && partner != hiddenByKey.constEnd() && !*partner);
        entries.append({LatKeybindingList::entryKey(schema, raw.key), entry});
    }
    // A section with no usable entry counts as passed over, like a malformed file.
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

} // namespace

LatKeybindingList::Format LatKeybindingList::gnome()
{
    // Without an X11 window manager to ask, GNOME's Settings take the sections of these two.
    return {QStringLiteral("gnome-control-center/keybindings"),
            QByteArrayLiteral("gnome-control-center-2.0"),
            {QStringLiteral("Mutter"), QStringLiteral("GNOME Shell")},
            true};
}

LatKeybindingList::Format LatKeybindingList::mate()
{
    return {QStringLiteral("mate-control-center/keybindings"), QByteArrayLiteral("mate-control-center"), {}, false};
}

QString LatKeybindingList::entryKey(const QString& schema, const QString& key)
{
    // The newline keeps the schema and the key name from running together in the hash key.
    return schema + QLatin1Char('\n') + key;
}

bool LatKeybindingList::refresh(const QString& path, Folder& folder, const Format& format)
{
    const LatDesktopNames::Stamp stamp = LatDesktopNames::stampOf(path);
    // A folder that is gone or isn't a folder empties the cache; this counts as a change only if
    // it held files before.
    if (!stamp.exists || !stamp.folder) {
        const bool changed = !folder.files.isEmpty();
        folder = {};
        return changed;
    }
    bool changed = false;
    // Relisted only when the folder's stamp moves. A known file keeps its stamp and entries, so
    // below it is reparsed only if its own stamp changed; a new file starts with an empty stamp
    // and is read.
    if (!stamp.same(folder.stamp)) {
        const QStringList names = QDir(path).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden,
                                                       QDir::Name | QDir::IgnoreCase);
        QList<File> files;
        for (const QString& name : names) {
            const auto old = std::find_if(folder.files.begin(), folder.files.end(),
                                          [&](const File& file) { return file.name == name; });
            files.append(old != folder.files.end() ? *old : File{name, path + QLatin1Char('/') + name, {}, {}});
        }
        // Comparing the name lists in order means a renamed, added or removed file is a change
        // even before any file is read.
        changed = names.size() != folder.files.size();
        for (qsizetype i = 0; !changed && i < names.size(); ++i)
            changed = folder.files[i].name != names[i];
        folder.files = files;
        folder.stamp = stamp;
    }
    for (File& file : folder.files) {
        const LatDesktopNames::Stamp fileStamp = LatDesktopNames::stampOf(file.path);
        if (fileStamp.same(file.stamp))
            continue;
        // A file missing both times is no change; a file that can't be read or is too large ends
        // with no entries.
        if (file.stamp.exists || fileStamp.exists)
            changed = true;
        file.stamp = fileStamp;
        const auto contents = fileStamp.exists ? LatRegularFile::read(file.path, kMaxFileBytes) : std::nullopt;
        file.entries = contents ? parseFile(contents->bytes, format) : std::nullopt;
    }
    return changed;
}

std::optional<LatKeybindingList::Entries> LatKeybindingList::read(const Format& format)
{
    // Keyed by the format's folder, so GNOME and MATE keep separate caches; a different Format at
    // the same folder drops every parsed file.
    State& state = m_states[format.folder];
    QStringList folders;
    for (const QString& data : LatDesktopNames::systemDataFolders())
        folders << data + QLatin1Char('/') + format.folder;
    // A first read, a changed format or a changed folder list forces a rebuild even when no file
    // moved.
    bool changed = !state.read || state.format != format || state.folders != folders;
    if (state.format != format)
        state.byPath.clear();
    state.format = format;
    state.folders = folders;
    // Folders no longer among the data folders are forgotten.
    for (auto it = state.byPath.begin(); it != state.byPath.end();)
        it = folders.contains(it.key()) ? std::next(it) : state.byPath.erase(it);
    for (const QString& path : std::as_const(folders)) {
        if (refresh(path, state.byPath[path], format))
            changed = true;
    }
    // The cached result is returned as is, including nothing when no file was taken.
    if (!changed)
        return state.merged;

    // A file name is taken from the first folder that has it, even where that copy is passed
    // over; a key keeps its first entry.
    std::optional<Entries> merged;
    QSet<QString> taken;
    for (const QString& path : std::as_const(folders)) {
        for (const File& file : std::as_const(state.byPath[path].files)) {
            if (taken.contains(file.name))
                continue;
            taken.insert(file.name);
            // A passed-over file has still claimed its name above, hiding later copies of that
            // name.
            if (!file.entries)
                continue;
            // merged stays nothing until some file yields entries, so "no list" stays distinct
            // from an empty one.
            if (!merged)
                merged.emplace();
            for (const auto& [key, entry] : *file.entries) {
                if (!merged->contains(key))
                    merged->insert(key, entry);
            }
        }
    }
    state.merged = merged;
    state.read = true;
    return merged;
}
