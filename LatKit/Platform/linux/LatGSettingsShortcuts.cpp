// GIO comes before every Qt header, and with Qt's `signals` keyword put aside in case one was
// included first: GLib's headers have struct members of that name.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "Platform/linux/LatGSettingsShortcuts.h"

#include "Base/LatRegularFile.h"
#include "Platform/linux/LatDesktopNames.h"

#include <QDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <type_traits>

#include <dlfcn.h>
#include <libintl.h>

// GIO is opened when the first desktop kept in GSettings is read rather than linked, so a start
// doesn't load it and the libraries it pulls in (Qt links GLib alone). Every function, GLib's
// and GObject's too, is taken from the library's own dependencies.
struct LatGioApi
{
    // Each member has the exact type of the GIO, GObject or GLib function it is named after, and
    // get() fills it from the loaded library. get() hands out the table only when every member was
    // found, so a caller checks only get()'s result and never a single member.
    decltype(&g_settings_schema_source_get_default) settings_schema_source_get_default = nullptr;
    decltype(&g_settings_schema_source_ref) settings_schema_source_ref = nullptr;
    decltype(&g_settings_schema_source_unref) settings_schema_source_unref = nullptr;
    decltype(&g_settings_schema_source_lookup) settings_schema_source_lookup = nullptr;
    decltype(&g_settings_schema_list_keys) settings_schema_list_keys = nullptr;
    decltype(&g_settings_schema_get_key) settings_schema_get_key = nullptr;
    decltype(&g_settings_schema_key_get_value_type) settings_schema_key_get_value_type = nullptr;
    decltype(&g_settings_schema_key_get_summary) settings_schema_key_get_summary = nullptr;
    decltype(&g_settings_schema_key_unref) settings_schema_key_unref = nullptr;
    decltype(&g_settings_schema_get_path) settings_schema_get_path = nullptr;
    decltype(&g_settings_schema_unref) settings_schema_unref = nullptr;
    decltype(&g_settings_new_full) settings_new_full = nullptr;
    decltype(&g_settings_get_value) settings_get_value = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_variant_is_of_type) variant_is_of_type = nullptr;
    decltype(&g_variant_get_string) variant_get_string = nullptr;
    decltype(&g_variant_get_strv) variant_get_strv = nullptr;
    decltype(&g_variant_unref) variant_unref = nullptr;
    decltype(&g_variant_type_equal) variant_type_equal = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_strfreev) strfreev = nullptr;

    // Null when the library or one of its functions is missing: then nothing is read.
    static const LatGioApi* get()
    {
        // A function-local static is set up once, and C++ makes that first run thread-safe. So the
        // library is opened at most once per process, and a failure to open or bind is remembered
        // rather than tried again on the next read.
        static const std::optional<LatGioApi> api = []() -> std::optional<LatGioApi> {
            // RTLD_NOW resolves the library's symbols while it is opened, so a missing dependency
            // fails here and not later inside a call. RTLD_LOCAL keeps its symbols out of the
            // global lookup that later libraries use.
            void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return std::nullopt;
            LatGioApi a;
            bool complete = true;
            // Casts dlsym's untyped pointer to the member's own function-pointer type. `complete`
            // stays true only while every lookup so far found its symbol.
            auto bind = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
                complete = complete && function;
            };
            bind(a.settings_schema_source_get_default, "g_settings_schema_source_get_default");
            bind(a.settings_schema_source_ref, "g_settings_schema_source_ref");
            bind(a.settings_schema_source_unref, "g_settings_schema_source_unref");
            bind(a.settings_schema_source_lookup, "g_settings_schema_source_lookup");
            bind(a.settings_schema_list_keys, "g_settings_schema_list_keys");
            bind(a.settings_schema_get_key, "g_settings_schema_get_key");
            bind(a.settings_schema_key_get_value_type, "g_settings_schema_key_get_value_type");
            bind(a.settings_schema_key_get_summary, "g_settings_schema_key_get_summary");
            bind(a.settings_schema_key_unref, "g_settings_schema_key_unref");
            bind(a.settings_schema_get_path, "g_settings_schema_get_path");
            bind(a.settings_schema_unref, "g_settings_schema_unref");
            bind(a.settings_new_full, "g_settings_new_full");
            bind(a.settings_get_value, "g_settings_get_value");
            bind(a.object_unref, "g_object_unref");
            bind(a.variant_is_of_type, "g_variant_is_of_type");
            bind(a.variant_get_string, "g_variant_get_string");
            bind(a.variant_get_strv, "g_variant_get_strv");
            bind(a.variant_unref, "g_variant_unref");
            bind(a.variant_type_equal, "g_variant_type_equal");
            bind(a.free, "g_free");
            bind(a.strfreev, "g_strfreev");
            // Kept open for the life of the process once it served.
            return complete ? std::optional<LatGioApi>(a) : std::nullopt;
        }();
        // Points into the static optional, which lives until the process ends, so callers may keep
        // the pointer.
        return api ? &*api : nullptr;
    }
};

namespace {

// A null C string becomes a null QString instead of being passed to QString::fromUtf8.
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// The accelerators of a value: one string, or a list of them; empty ones are off.
QStringList accelerators(const LatGioApi* gio, GVariant* value)
{
    QStringList result;
    if (!value)
        return result;
    // A string value gives one accelerator and a string array gives one for each item. A value of
    // any other type gives none.
    if (gio->variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        result << fromUtf8(gio->variant_get_string(value, nullptr));
    } else if (gio->variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        // GLib's g_variant_get_strv returns a new array of pointers into the variant's own
        // strings. That is why only the array is released, with g_free and not g_strfreev.
        const gchar** items = gio->variant_get_strv(value, &count);
        for (gsize i = 0; i < count; ++i)
            result << fromUtf8(items[i]);
        gio->free(items);
    }
    // For example, ["<Super>Left", "", " "] becomes ["<Super>Left"], because a blank binding means
    // the shortcut is off.
    result.removeIf([](const QString& keys) { return keys.trimmed().isEmpty(); });
    return result;
}

// A value of the settings, read from the backend now.
QStringList accelerators(const LatGioApi* gio, GSettings* settings, const char* key)
{
    // g_settings_get_value returns a new reference, which is released after its accelerators are
    // copied out.
    GVariant* value = gio->settings_get_value(settings, key);
    QStringList result = accelerators(gio, value);
    if (value)
        gio->variant_unref(value);
    return result;
}

// The value of a string key, or empty when the value is missing or is not a string.
QString text(const LatGioApi* gio, GSettings* settings, const char* key)
{
    GVariant* value = gio->settings_get_value(settings, key);
    QString result;
    if (value && gio->variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        result = fromUtf8(gio->variant_get_string(value, nullptr));
    if (value)
        gio->variant_unref(value);
    return result;
}

// Only keys of type string or string array can hold accelerators. schema() keeps just these, so
// booleans and numbers never become shortcuts.
bool holdsText(const LatGioApi* gio, GSettingsSchemaKey* key)
{
    const GVariantType* type = gio->settings_schema_key_get_value_type(key);
    return gio->variant_type_equal(type, G_VARIANT_TYPE_STRING)
           || gio->variant_type_equal(type, G_VARIANT_TYPE_STRING_ARRAY);
}

// The folders GIO's default source reads, the most important first: GSETTINGS_SCHEMA_DIR,
// then the user's data folder, then the system's.
QStringList defaultSchemaFolders()
{
    // GSETTINGS_SCHEMA_DIR may name several folders separated by colons. Empty parts are dropped.
    QStringList folders = qEnvironmentVariable("GSETTINGS_SCHEMA_DIR").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and the default under the home folder is used instead.
    const QString user = home.startsWith(QLatin1Char('/')) ? home : QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    // With none of these variables set, the list is ~/.local/share/glib-2.0/schemas, then
    // /usr/local/share/glib-2.0/schemas, then /usr/share/glib-2.0/schemas.
    for (const QString& dir : QStringList{user} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/glib-2.0/schemas");
    return folders;
}

// The summaries of a schema's keys (key → summary, translated through the schema's gettext
// domain) from its schema file. A schema is shipped in a file named by its id or by a leading
// part of it ("org.gnome.shell.gschema.xml" holds "org.gnome.shell.keybindings"), whatever the
// case ("org.mate.marco.gschema.xml"); only such files are read, and the first folder that
// has the schema wins. Nothing when no file has it.
std::optional<QHash<QString, QString>> summariesFromFiles(const QString& id, const QStringList& folders)
{
    // File names are compared without case. The id attribute inside a file is still compared
    // exactly against `id`.
    const QString wanted = id.toLower();
    for (const QString& folder : folders) {
        const QStringList files
            = QDir(folder).entryList({QStringLiteral("*.gschema.xml")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& file : files) {
            // "org.mate.marco.gschema.xml" gives the stem "org.mate.marco", and
            // "org.mate.marco.global-keybindings" starts with "org.mate.marco.", so the file is
            // read. The dot in the test keeps "org.mate.marcox" from matching.
            const QString stem = file.chopped(int(qstrlen(".gschema.xml"))).toLower();
            if (wanted != stem && !wanted.startsWith(stem + QLatin1Char('.')))
                continue;
            // The read is bounded to 4 MiB. A file that this read does not return is skipped, and
            // the search goes on with the next one.
            const auto contents = LatRegularFile::read(folder + QLatin1Char('/') + file, 4 * 1024 * 1024);
            if (!contents)
                continue;
            // QXmlStreamReader reports atEnd on a parse error too. A broken file therefore stops
            // the loop, and only the summaries gathered before the error are kept.
            QXmlStreamReader xml(contents->bytes);
            QByteArray listDomain;
            QByteArray domain;
            bool inSchema = false;
            bool found = false;
            QString key;
            QHash<QString, QString> summaries;
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    const auto name = xml.name();
                    if (name == QLatin1String("schemalist")) {
                        // The schemalist's domain is the fallback for any schema in the file that
                        // names none of its own.
                        listDomain = xml.attributes().value(QLatin1String("gettext-domain")).toUtf8();
                    } else if (name == QLatin1String("schema")) {
                        // A file may hold several schemas. inSchema is set again at each schema
                        // element, so only keys inside the wanted one are recorded.
                        inSchema = xml.attributes().value(QLatin1String("id")) == id;
                        found = found || inSchema;
                        domain = xml.attributes().value(QLatin1String("gettext-domain")).toUtf8();
                        if (domain.isEmpty())
                            domain = listDomain;
                    } else if (inSchema && name == QLatin1String("key")) {
                        key = xml.attributes().value(QLatin1String("name")).toString();
                    } else if (inSchema && name == QLatin1String("summary") && !key.isEmpty()) {
                        // readElementText consumes everything up to the summary's end tag. An
                        // empty summary is never passed to dgettext, because gettext's entry for
                        // the empty string is the catalogue header.
                        const QByteArray summary = xml.readElementText().simplified().toUtf8();
                        summaries.insert(key,
                                         QString::fromUtf8(domain.isEmpty() || summary.isEmpty()
                                                               ? summary.constData()
                                                               : ::dgettext(domain.constData(), summary.constData())));
                    }
                } else if (token == QXmlStreamReader::EndElement) {
                    // The key is cleared at its end tag so that a summary outside any key is not
                    // given to the previous key.
                    if (xml.name() == QLatin1String("schema"))
                        inSchema = false;
                    else if (xml.name() == QLatin1String("key"))
                        key.clear();
                }
            }
            // The first file holding the schema decides, even when it has no summaries; later
            // files are not looked at. An empty hash here makes schema() name keys from their ids,
            // while no result makes it ask GIO.
            if (found)
                return summaries;
        }
    }
    return std::nullopt;
}

} // namespace

// Each custom list holds the list schema, the key of its path list, the schema of one item and a
// path prefix. GNOME's list holds full paths, so its prefix is empty.
LatGSettingsShortcuts::Sources LatGSettingsShortcuts::gnome()
{
    return {{QStringLiteral("org.gnome.desktop.wm.keybindings"), QStringLiteral("org.gnome.shell.keybindings"),
             QStringLiteral("org.gnome.mutter.keybindings"), QStringLiteral("org.gnome.mutter.wayland.keybindings"),
             QStringLiteral("org.gnome.settings-daemon.plugins.media-keys")},
            {{QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"), QStringLiteral("custom-keybindings"),
              QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding"), QString()}},
            LatKeybindingList::gnome()};
}

// Cinnamon's custom-list holds bare names. readCustom turns each one into the prefix, the name and
// a closing slash.
LatGSettingsShortcuts::Sources LatGSettingsShortcuts::cinnamon()
{
    return {{QStringLiteral("org.cinnamon.desktop.keybindings.wm"),
             QStringLiteral("org.cinnamon.desktop.keybindings.media-keys")},
            {{QStringLiteral("org.cinnamon.desktop.keybindings"), QStringLiteral("custom-list"),
              QStringLiteral("org.cinnamon.desktop.keybindings.custom-keybinding"),
              QStringLiteral("/org/cinnamon/desktop/keybindings/custom-keybindings/")}},
            // Cinnamon's settings keep their list in their own code.
            std::nullopt};
}

// MATE has no list of custom shortcuts.
LatGSettingsShortcuts::Sources LatGSettingsShortcuts::mate()
{
    return {{QStringLiteral("org.mate.Marco.global-keybindings"), QStringLiteral("org.mate.Marco.window-keybindings"),
             QStringLiteral("org.mate.SettingsDaemon.plugins.media-keys")},
            {},
            LatKeybindingList::mate()};
}

// Folders the caller gives come before the default ones, so summariesFromFiles finds the schema in
// them first.
LatGSettingsShortcuts::LatGSettingsShortcuts(GSettingsSchemaSource* source, const QStringList& schemaFolders)
    : m_gio(LatGioApi::get()), m_schemaFolders(schemaFolders + defaultSchemaFolders())
{
    // Without GIO, m_source is left unset and no schema resolves. read() then returns nothing.
    if (!m_gio)
        return;
    // The default source is GIO's own for the whole process (null when no schema is installed
    // anywhere).
    if (!source)
        source = m_gio->settings_schema_source_get_default();
    // A reference is taken whether the source was given or is the default, so the single unref in
    // the destructor balances it in both cases.
    if (source)
        m_source = m_gio->settings_schema_source_ref(source);
}

LatGSettingsShortcuts::~LatGSettingsShortcuts()
{
    for (GSettings* settings : std::as_const(m_settings))
        m_gio->object_unref(settings);
    for (Schema& schema : m_schemas) {
        if (schema.schema)
            m_gio->settings_schema_unref(schema.schema);
    }
    if (m_source)
        m_gio->settings_schema_source_unref(m_source);
}

// These are the rules GSettings sets for the path of a relocatable schema. They are checked here,
// before GIO is given a path read from the user's settings.
bool LatGSettingsShortcuts::isValidPath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && path.endsWith(QLatin1Char('/')) && !path.contains(QLatin1String("//"))
           && !path.contains(QChar(0));
}

// Misses are cached too: an unknown id is stored with a null schema and no keys. Callers use the
// returned reference before asking for another schema, because an insert into the hash may move
// its entries.
const LatGSettingsShortcuts::Schema& LatGSettingsShortcuts::schema(const QString& id)
{
    const auto found = m_schemas.constFind(id);
    if (found != m_schemas.constEnd())
        return *found;
    Schema entry;
    if (m_source)
        entry.schema = m_gio->settings_schema_source_lookup(m_source, id.toUtf8().constData(), TRUE);
    if (entry.schema) {
        const auto summaries = summariesFromFiles(id, m_schemaFolders);
        gchar** names = m_gio->settings_schema_list_keys(entry.schema);
        // GIO returns the key names as a null-terminated array, freed below.
        for (gchar** name = names; name && *name; ++name) {
            GSettingsSchemaKey* key = m_gio->settings_schema_get_key(entry.schema, *name);
            if (holdsText(m_gio, key)) {
                // GIO's own reading of the summaries parses every schema file there is, tens of
                // milliseconds on a desktop: only for a schema whose file wasn't found.
                const QString summary = summaries ? summaries->value(QString::fromUtf8(*name))
                                                  : fromUtf8(m_gio->settings_schema_key_get_summary(key));
                // A key whose summary is blank is named from its id. For example,
                // "toggle-overview" becomes "Toggle overview".
                entry.keys.append({QByteArray(*name), summary.trimmed().isEmpty()
                                                          ? LatDesktopNames::fromId(QString::fromUtf8(*name))
                                                          : summary.simplified()});
            }
            m_gio->settings_schema_key_unref(key);
        }
        m_gio->strfreev(names);
        // Sorting by name fixes the order in which read() emits a schema's shortcuts.
        std::sort(entry.keys.begin(), entry.keys.end(), [](const Key& a, const Key& b) { return a.name < b.name; });
    }
    // insert returns an iterator to the stored entry, which becomes the cached copy.
    return *m_schemas.insert(id, entry);
}

// GSettings objects are kept across reads under the schema id and path. m_settings holds those
// from the last read, and m_used holds those asked for in this one.
GSettings* LatGSettingsShortcuts::settings(const Schema& schema, const QString& id, const QString& path)
{
    if (!schema.schema)
        return nullptr;
    // A fixed schema is made at its own path, a relocatable one only at a valid path given.
    const char* ownPath = m_gio->settings_schema_get_path(schema.schema);
    // With no path, only a schema with a fixed path of its own is accepted. With a path, only a
    // relocatable schema is accepted, and only when the path passes isValidPath.
    if (path.isEmpty() ? !ownPath : (ownPath || !isValidPath(path)))
        return nullptr;
    // For example, "org.cinnamon.desktop.keybindings.custom-keybinding", a newline, then
    // "/org/cinnamon/desktop/keybindings/custom-keybindings/custom0/".
    const QString cacheKey = id + QLatin1Char('\n') + path;
    // An object from the last read is moved out of m_settings so it is not released at the end of
    // this read. One already asked for in this read is found in m_used.
    GSettings* found = m_settings.take(cacheKey);
    if (!found)
        found = m_used.value(cacheKey);
    if (!found) {
        const QByteArray pathBytes = path.toUtf8();
        // A null backend means GIO's default one. The new object's reference is owned by the
        // cache.
        found = m_gio->settings_new_full(schema.schema, nullptr, path.isEmpty() ? nullptr : pathBytes.constData());
    }
    // Every object handed out during this read ends up in m_used, including reused ones.
    m_used.insert(cacheKey, found);
    return found;
}

QList<LatDesktopShortcut> LatGSettingsShortcuts::read(const Sources& sources)
{
    QList<LatDesktopShortcut> result;
    // Without a keybinding list, every shortcut stays on the shortcuts page and keeps the schema's
    // summary.
    const std::optional<LatKeybindingList::Entries> listed
        = sources.list ? m_list.read(*sources.list) : std::optional<LatKeybindingList::Entries>();
    for (const QString& id : sources.schemas) {
        const Schema& entry = schema(id);
        // Schemas are read only at their own fixed path. A relocatable or unknown schema is
        // skipped.
        GSettings* object = settings(entry, id, QString());
        if (!object)
            continue;
        for (const Key& key : entry.keys) {
            // The custom shortcuts' list is a list of paths, read below.
            const bool isCustomList
                = std::any_of(sources.custom.begin(), sources.custom.end(), [&](const CustomList& c) {
                      // The key of a custom list holds paths rather than accelerators, so it is
                      // left to readCustom.
                      return c.listSchema == id && c.listKey == QLatin1String(key.name);
                  });
            if (isCustomList)
                continue;
            QString name = key.summary;
            auto page = LatDesktopShortcut::Page::shortcuts;
            // With a list, a key that is missing from it or not shown goes to the unlisted page. A
            // name the list gives replaces the summary.
            if (listed) {
                const auto found = listed->constFind(LatKeybindingList::entryKey(id, QString::fromUtf8(key.name)));
                if (found == listed->constEnd() || !found->shown)
                    page = LatDesktopShortcut::Page::unlisted;
                if (found != listed->constEnd() && !found->name.isEmpty())
                    name = found->name;
            }
            // Each accelerator of a key becomes one shortcut with the same name. For example, a
            // key bound to two combinations gives two entries.
            for (const QString& keys : accelerators(m_gio, object, key.name.constData()))
                result.append({keys, name, LatDesktopShortcut::Syntax::gtk, page});
        }
    }
    for (const CustomList& list : sources.custom)
        readCustom(list, result);

    // Objects for paths no longer listed go; the rest wait for the next read.
    for (GSettings* unused : std::as_const(m_settings))
        m_gio->object_unref(unused);
    m_settings.swap(m_used);
    m_used.clear();
    return result;
}

// Appends the user's own shortcuts from one custom list: each path in the list key names an item
// whose binding, name or command are read.
void LatGSettingsShortcuts::readCustom(const CustomList& list, QList<LatDesktopShortcut>& into)
{
    const Schema& listSchema = schema(list.listSchema);
    // GIO treats reading a key that a schema lacks as a programmer error. So the list key is read
    // only after it is found among the schema's text keys.
    const bool hasKey = std::any_of(listSchema.keys.begin(), listSchema.keys.end(),
                                    [&](const Key& key) { return key.name == list.listKey.toUtf8(); });
    GSettings* listObject = hasKey ? settings(listSchema, list.listSchema, QString()) : nullptr;
    if (!listObject)
        return;
    const Schema& item = schema(list.itemSchema);
    const auto has = [&](const char* name) {
        return std::any_of(item.keys.begin(), item.keys.end(), [&](const Key& key) { return key.name == name; });
    };
    // An item schema without a binding key has no shortcuts to give, so the list is skipped as a
    // whole.
    if (!item.schema || !has("binding"))
        return;
    const bool named = has("name");
    const bool hasCommand = has("command");
    // A list of thousands is no list of shortcuts someone made; only the first hundred count.
    const QStringList entries = accelerators(m_gio, listObject, list.listKey.toUtf8().constData()).mid(0, 100);
    for (const QString& entry : entries) {
        // For Cinnamon, "custom0" becomes the prefix plus "custom0/". A malformed path is turned
        // down by settings() and skipped.
        const QString path = list.pathPrefix.isEmpty() ? entry : list.pathPrefix + entry + QLatin1Char('/');
        GSettings* object = settings(item, list.itemSchema, path);
        if (!object)
            continue;
        // A shortcut without a name, or whose schema has no name key, is named by its command. For
        // example, an unnamed item running "gnome-terminal" is shown as "gnome-terminal".
        QString name = named ? text(m_gio, object, "name").simplified() : QString();
        if (name.isEmpty() && hasCommand)
            name = text(m_gio, object, "command").simplified();
        // Custom shortcuts always go on the shortcuts page, since the keybinding list is not
        // consulted for them.
        for (const QString& keys : accelerators(m_gio, object, "binding"))
            into.append({keys, name, LatDesktopShortcut::Syntax::gtk, LatDesktopShortcut::Page::shortcuts});
    }
}
