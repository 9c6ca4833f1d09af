#include "Platform/linux/LinuxDesktopShortcuts.h"

#include "Base/LatRegularFile.h"
#include "Platform/linux/LatDesktopEntry.h"
#include "Platform/linux/LatDesktopNames.h"
#include "Platform/linux/LatGSettingsShortcuts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

using Source = LinuxDesktopShortcuts::Source;
using Session = LinuxDesktopShortcuts::Session;

// One entry of XDG_CURRENT_DESKTOP, lower-cased.
std::optional<Session> sessionForEntry(const QString& entry)
{
    // GNOME's family keeps its shortcuts in GNOME's schemas. Ubuntu's session is GNOME under
    // another name; Budgie, Unity and Pantheon are desktops of their own, not to be called GNOME.
    if (entry == QLatin1String("gnome") || entry == QLatin1String("gnome-flashback")
        || entry == QLatin1String("gnome-classic") || entry == QLatin1String("ubuntu"))
        return Session{LatDesktop::gnome, Source::gnome, {}};
    if (entry == QLatin1String("budgie") || entry == QLatin1String("unity") || entry == QLatin1String("pantheon"))
        return Session{LatDesktop::none, Source::gnome, {}};
    if (entry == QLatin1String("kde"))
        return Session{LatDesktop::kdePlasma, Source::kde, {}};
    if (entry == QLatin1String("xfce"))
        return Session{LatDesktop::xfce, Source::xfce, {}};
    if (entry == QLatin1String("x-cinnamon") || entry == QLatin1String("cinnamon"))
        return Session{LatDesktop::cinnamon, Source::cinnamon, {}};
    if (entry == QLatin1String("mate"))
        return Session{LatDesktop::mate, Source::mate, {}};
    if (entry == QLatin1String("openbox"))
        return Session{LatDesktop::openbox, Source::openbox, QStringLiteral("rc.xml")};
    if (entry == QLatin1String("lxde"))
        return Session{LatDesktop::openbox, Source::openbox, QStringLiteral("lxde-rc.xml")};
    // LXQt starts its window manager by the program's name alone, so an Openbox there reads
    // Openbox's own rc.xml.
    if (entry == QLatin1String("lxqt"))
        return Session{LatDesktop::lxqt, Source::lxqt, QStringLiteral("rc.xml")};
    return std::nullopt;
}

// A session name as display managers give it ("plasmawayland", "gnome-xorg",
// "/usr/share/xsessions/cinnamon2d", "budgie-desktop") as an XDG_CURRENT_DESKTOP entry.
QString entryForSessionName(QString name)
{
    name = name.section(QLatin1Char('/'), -1).toLower();
    const struct
    {
        const char* prefix;
        const char* entry;
    } prefixes[] = {{"plasma", "kde"},        {"kde", "kde"},       {"gnome", "gnome"},     {"ubuntu", "ubuntu"},
                    {"cinnamon", "cinnamon"}, {"budgie", "budgie"}, {"xfce", "xfce"},       {"mate", "mate"},
                    {"lxqt", "lxqt"},         {"lxde", "lxde"},     {"openbox", "openbox"}, {"pantheon", "pantheon"}};
    for (const auto& row : prefixes) {
        if (name.startsWith(QLatin1String(row.prefix)))
            return QLatin1String(row.entry);
    }
    return name;
}

std::optional<QByteArray> readFile(const QString& path)
{
    auto contents = LatRegularFile::read(path, LinuxDesktopShortcuts::maxFileBytes);
    if (!contents)
        return std::nullopt;
    return std::move(contents->bytes);
}

// Openbox's keys: the user's file under the session's name, else the system's rc.xml; like
// Openbox, the first file that reads as XML.
QList<LatDesktopShortcut> readOpenbox(const QStringList& folders, const QString& userFile)
{
    QStringList candidates{folders.value(0) + QStringLiteral("/openbox/") + userFile};
    for (const QString& folder : folders.mid(1))
        candidates << folder + QStringLiteral("/openbox/rc.xml");
    for (const QString& path : candidates) {
        const auto bytes = readFile(path);
        if (const auto shortcuts = bytes ? LinuxDesktopShortcuts::parseOpenbox(*bytes) : std::nullopt)
            return *shortcuts;
    }
    return {};
}

// KConfig's escapes in a value, except the list separator's (`\,`), which the list split reads.
QString unescapeKConfigValue(const QByteArray& raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const char next = raw[++i];
        switch (next) {
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case ',':
        case ';':
            out += '\\';
            out += next;
            break;
        case 'x':
            if (i + 2 < raw.size()) {
                bool ok = false;
                const int byte = raw.mid(i + 1, 2).toInt(&ok, 16);
                if (ok) {
                    out += char(byte);
                    i += 2;
                    break;
                }
            }
            out += next;
            break;
        default: out += next; break;
        }
    }
    return QString::fromUtf8(out);
}

// A KConfig list: elements apart at unescaped commas, `\,` and `\\` undone.
QStringList splitKConfigList(const QString& value)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += value[++i];
        } else if (c == QLatin1Char(',')) {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    items << current;
    return items;
}

// The localised Name of a desktop entry in the applications folders (XDG_DATA_HOME, then
// XDG_DATA_DIRS); empty when there is none.
QString applicationName(const QString& desktopId)
{
    if (desktopId.contains(QLatin1Char('/')) || desktopId.startsWith(QLatin1Char('.')))
        return {};
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (home.startsWith(QLatin1Char('/')) ? home : QDir::homePath() + QStringLiteral("/.local/share"));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir;
    }
    for (const QString& folder : std::as_const(folders)) {
        if (const auto entry = LatDesktopEntry::read(folder + QStringLiteral("/applications/") + desktopId,
                                                     LinuxDesktopShortcuts::maxFileBytes))
            return entry->localeString(QStringLiteral("Name"), QLocale().name()).trimmed();
    }
    return {};
}

} // namespace

LinuxDesktopShortcuts::LinuxDesktopShortcuts() = default;
LinuxDesktopShortcuts::~LinuxDesktopShortcuts() = default;

std::unique_ptr<LatDesktopShortcutsService> LatDesktopShortcutsService::makeDefault()
{
    return std::make_unique<LinuxDesktopShortcuts>();
}

LinuxDesktopShortcuts::Session LinuxDesktopShortcuts::sessionFor(const QString& desktops)
{
    for (const QString& entry : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (const auto session = sessionForEntry(entry.trimmed().toLower()))
            return *session;
    }
    return {};
}

LinuxDesktopShortcuts::Session LinuxDesktopShortcuts::currentSession()
{
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (!desktops.trimmed().isEmpty())
        return sessionFor(desktops);
    for (const char* variable : {"XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        const QString name = qEnvironmentVariable(variable).trimmed();
        if (!name.isEmpty())
            return sessionFor(entryForSessionName(name));
    }
    return {};
}

QStringList LinuxDesktopShortcuts::configFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative paths are invalid there and are ignored, as the base-directory rules say.
    if (home.startsWith(QLatin1Char('/')))
        folders << home;
    else
        folders << QDir::homePath() + QStringLiteral("/.config");
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir;
    }
    return folders;
}

LatDesktopShortcutList LinuxDesktopShortcuts::current() const
{
    const Session session = currentSession();
    LatDesktopShortcutList list;
    list.desktop = session.desktop;
    const QStringList folders = configFolders();
    switch (session.source) {
    case Source::none: break;
    case Source::gnome:
    case Source::cinnamon:
    case Source::mate:
        if (!m_gsettings)
            m_gsettings = std::make_unique<LatGSettingsShortcuts>();
        list.shortcuts = m_gsettings->read(session.source == Source::gnome      ? LatGSettingsShortcuts::gnome()
                                           : session.source == Source::cinnamon ? LatGSettingsShortcuts::cinnamon()
                                                                                : LatGSettingsShortcuts::mate());
        break;
    case Source::kde: {
        // KConfig's cascade: the system's files first, the user's entries over them.
        QList<QByteArray> files;
        for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
            if (auto bytes = readFile(*it + QStringLiteral("/kglobalshortcutsrc")))
                files << *bytes;
        }
        if (!m_kdeServices)
            m_kdeServices = std::make_unique<LatKdeServiceShortcuts>();
        list.shortcuts = parseKde(files, m_kdeServices->current(QLocale().name()));
        break;
    }
    case Source::xfce: {
        QList<QByteArray> channels;
        for (const QString& folder : folders) {
            if (auto bytes = readFile(folder
                                      + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/"
                                                       "xfce4-keyboard-shortcuts.xml")))
                channels << *bytes;
        }
        list.shortcuts = parseXfce(channels);
        break;
    }
    case Source::openbox: list.shortcuts = readOpenbox(folders, session.openboxFile); break;
    case Source::lxqt: {
        // The daemon takes the user's file alone once there is one (whatever it holds: the user
        // may have taken defaults away), else every system file, the most important first.
        const QString name = QStringLiteral("/lxqt/globalkeyshortcuts.conf");
        QList<QByteArray> files;
        const QStringList daemonFolders = QFile::exists(folders.value(0) + name) ? folders.mid(0, 1) : folders.mid(1);
        for (const QString& folder : daemonFolders) {
            if (auto bytes = readFile(folder + name))
                files << *bytes;
        }
        list.shortcuts = parseLxqt(files);
        QList<QByteArray> sessionFiles;
        for (const QString& folder : folders) {
            if (auto bytes = readFile(folder + QStringLiteral("/lxqt/session.conf")))
                sessionFiles << *bytes;
        }
        if (lxqtRunsOpenbox(sessionFiles)) {
            for (LatDesktopShortcut shortcut : readOpenbox(folders, session.openboxFile)) {
                shortcut.page = LatDesktopShortcut::Page::windowManager;
                list.shortcuts << shortcut;
            }
        }
        break;
    }
    }
    return list;
}

namespace {

// An application's declared keys, each changed by `changes` (a Plasma 6 "[services]" group's
// entries) where it names the action.
void appendService(QList<LatDesktopShortcut>& result, const LatKdeServiceShortcuts::Service& service,
                   const QHash<QString, QString>& changes)
{
    for (const LatKdeServiceShortcuts::Action& action : service.actions) {
        QStringList keys = action.keys;
        if (const auto changed = changes.constFind(action.id); changed != changes.constEnd())
            keys = splitKConfigList(*changed).value(0).split(QLatin1Char('\t'));
        QString name = action.name;
        if (name.isEmpty())
            name = action.id == QLatin1String("_launch") ? service.id.chopped(8) : action.id;
        for (const QString& key : std::as_const(keys)) {
            const QString trimmed = key.trimmed();
            if (trimmed.isEmpty() || trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                continue;
            result.append({trimmed, name, LatDesktopShortcut::Syntax::kde, LatDesktopShortcut::Page::shortcuts});
        }
    }
}

} // namespace

QList<LatDesktopShortcut> LinuxDesktopShortcuts::parseKde(const QList<QByteArray>& files,
                                                          const QList<LatKdeServiceShortcuts::Service>& services)
{
    // Group → key → value, in the order the entries first appear; a later file's entry
    // replaces an earlier one.
    struct Group
    {
        QString name;
        QStringList keys;
        QHash<QString, QString> values;
    };
    QList<Group> groups;
    QHash<QString, qsizetype> groupIndex;
    for (const QByteArray& file : files) {
        Group* group = nullptr;
        for (QByteArray line : file.split('\n')) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (line.startsWith('[')) {
                // "[kwin]", "[services][org.kde.dolphin.desktop]"; a trailing "[$i]" marks an
                // immutable group.
                QByteArray name = line;
                if (name.endsWith("[$i]"))
                    name.chop(4);
                if (!name.endsWith(']')) {
                    group = nullptr;
                    continue;
                }
                const QString key = QString::fromUtf8(name);
                auto found = groupIndex.constFind(key);
                if (found == groupIndex.constEnd()) {
                    found = groupIndex.insert(key, groups.size());
                    groups.append({key, {}, {}});
                }
                group = &groups[*found];
                continue;
            }
            const qsizetype equals = line.indexOf('=');
            if (!group || equals <= 0)
                continue;
            QString key = QString::fromUtf8(line.left(equals)).trimmed();
            // "key[$e]" and other options after the key.
            if (const qsizetype option = key.indexOf(QLatin1String("[$")); option > 0)
                key = key.left(option).trimmed();
            if (!group->values.contains(key))
                group->keys << key;
            group->values.insert(key, unescapeKConfigValue(line.mid(equals + 1).trimmed()));
        }
    }

    QHash<QString, qsizetype> serviceIndex;
    for (qsizetype i = 0; i < services.size(); ++i)
        serviceIndex.insert(services[i].id, i);
    QList<bool> serviceDone(services.size(), false);
    // Plasma 5 writes an application's component out whole, in a group named after its entry.
    for (const Group& group : std::as_const(groups)) {
        if (!group.name.startsWith(QLatin1String("[services]"))) {
            if (const auto found = serviceIndex.constFind(group.name.mid(1).chopped(1));
                found != serviceIndex.constEnd())
                serviceDone[*found] = true;
        }
    }

    QList<LatDesktopShortcut> result;
    for (const Group& group : std::as_const(groups)) {
        if (group.name.startsWith(QLatin1String("[services]["))) {
            // Plasma 6: the keys the user changed, over the defaults the entry declares; keys
            // for actions the entry doesn't have are none.
            const auto found = serviceIndex.constFind(group.name.mid(11).chopped(1));
            if (found != serviceIndex.constEnd() && !serviceDone[*found]) {
                serviceDone[*found] = true;
                appendService(result, services[*found], group.values);
                continue;
            }
        }
        // The component's own name, for entries that give none; else its name in the file
        // ("[services][org.kde.dolphin.desktop]" → "org.kde.dolphin").
        QString component = splitKConfigList(group.values.value(QStringLiteral("_k_friendly_name"))).value(0).trimmed();
        if (component.isEmpty()) {
            // An application's launcher ("[services][org.kde.konsole.desktop]") by the name its
            // desktop entry gives, else by its id.
            component = group.name.mid(group.name.lastIndexOf(QLatin1Char('[')) + 1).chopped(1);
            if (component.endsWith(QLatin1String(".desktop"))) {
                const QString name = applicationName(component);
                component.chop(8);
                if (!name.isEmpty())
                    component = name;
            }
        }
        for (const QString& key : group.keys) {
            if (key == QLatin1String("_k_friendly_name"))
                continue;
            // "active,default,Friendly name"; application launchers have the active field alone.
            const QStringList fields = splitKConfigList(group.values.value(key));
            QString name = fields.value(2).trimmed();
            if (name.isEmpty())
                name = key == QLatin1String("_launch") ? component : key;
            for (const QString& keys : fields.value(0).split(QLatin1Char('\t'))) {
                const QString trimmed = keys.trimmed();
                if (trimmed.isEmpty() || trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                    continue;
                result.append({trimmed, name, LatDesktopShortcut::Syntax::kde, LatDesktopShortcut::Page::shortcuts});
            }
        }
    }
    // The applications the file doesn't mention have the keys they declare.
    for (qsizetype i = 0; i < services.size(); ++i) {
        if (!serviceDone[i])
            appendService(result, services[i], {});
    }
    return result;
}

namespace {

// One xfconf channel file's keyboard shortcuts by set ("commands/default", "xfwm4/custom", …):
// the properties three levels down are "accelerator" → command or action, kept as the
// shortcut's name until parseXfce names the set it takes.
struct XfceSet
{
    bool present = false;
    QList<LatDesktopShortcut> shortcuts;
};

QHash<QString, XfceSet> xfceSets(const QByteArray& channel)
{
    // The window manager's keys inside a move, resize or window cycle, which hold no key while
    // none of these runs.
    static const QStringList insideOperations{QStringLiteral("cancel_key"), QStringLiteral("left_key"),
                                              QStringLiteral("right_key"), QStringLiteral("up_key"),
                                              QStringLiteral("down_key")};
    QHash<QString, XfceSet> sets;
    QStringList path; // property names from the channel down; other elements as null
    QXmlStreamReader xml(channel);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("property")) {
            path << QString();
            continue;
        }
        const auto attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        path << name;
        const bool inChannel = path.size() >= 3 && path[0].isNull() && !path[1].isNull() && !path[2].isNull();
        const bool commands = inChannel && path[1] == QLatin1String("commands");
        const bool windowManager = inChannel && path[1] == QLatin1String("xfwm4");
        if (!commands && !windowManager)
            continue;
        const QString set = path[1] + QLatin1Char('/') + path[2];
        if (path.size() == 3) {
            sets[set].present = true;
            continue;
        }
        if (path.size() != 4 || attributes.value(QLatin1String("type")) != QLatin1String("string"))
            continue;
        const QString value = attributes.value(QLatin1String("value")).toString().trimmed();
        if (name.trimmed().isEmpty() || value.isEmpty() || (windowManager && insideOperations.contains(value)))
            continue;
        sets[set].shortcuts.append(
            {name.trimmed(), value, LatDesktopShortcut::Syntax::gtk,
             windowManager ? LatDesktopShortcut::Page::windowManager : LatDesktopShortcut::Page::shortcuts});
    }
    return sets;
}

} // namespace

QList<LatDesktopShortcut> LinuxDesktopShortcuts::parseXfce(const QList<QByteArray>& channels)
{
    QList<QHash<QString, XfceSet>> files;
    for (const QByteArray& channel : channels)
        files << xfceSets(channel);
    QList<LatDesktopShortcut> result;
    // The commands' desktop entries are looked up in each folder once.
    const LatDesktopNames::Batch batch;
    for (const char* section : {"commands", "xfwm4"}) {
        const QString custom = QLatin1String(section) + QStringLiteral("/custom");
        const QString defaults = QLatin1String(section) + QStringLiteral("/default");
        QList<LatDesktopShortcut> chosen;
        for (const auto& sets : std::as_const(files)) {
            // A custom set, once there, replaces the defaults (xfconf marks it "override").
            if (sets.value(custom).present) {
                chosen = sets.value(custom).shortcuts;
                break;
            }
            if (sets.value(defaults).present) {
                chosen = sets.value(defaults).shortcuts;
                break;
            }
        }
        // The channel keeps the action or the command; the settings show the action's label,
        // and the user knows a command by the application it starts. Only the chosen set is
        // named, each action or command once.
        QHash<QString, QString> names;
        for (LatDesktopShortcut& shortcut : chosen) {
            auto found = names.constFind(shortcut.name);
            if (found == names.constEnd())
                found = names.insert(shortcut.name, shortcut.page == LatDesktopShortcut::Page::windowManager
                                                        ? LatDesktopNames::xfwm4Action(shortcut.name)
                                                        : LatDesktopNames::xfceCommand(shortcut.name));
            shortcut.name = *found;
        }
        result += chosen;
    }
    return result;
}

std::optional<QList<LatDesktopShortcut>> LinuxDesktopShortcuts::parseOpenbox(const QByteArray& rc)
{
    // The action's argument that tells one binding of it from another.
    static const QStringList arguments{QStringLiteral("to"), QStringLiteral("command"), QStringLiteral("execute"),
                                       QStringLiteral("menu"), QStringLiteral("direction")};
    QList<LatDesktopShortcut> result;
    QXmlStreamReader xml(rc);
    int keyboardDepth = -1; // the depth of <keyboard>, while inside it
    int depth = 0;
    int bindDepth = -1; // the depth of the top-level <keybind> being read
    int actionDepth = -1;
    QString keys;
    QString action;
    QString argument;
    bool named = false;
    const auto finish = [&] {
        // The first key of a chain is grabbed by itself, so it counts.
        const QString first = keys.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!first.isEmpty()) {
            const QString name = argument.isEmpty() ? action : action + QLatin1Char(' ') + argument;
            result.append({first, name, LatDesktopShortcut::Syntax::openbox, LatDesktopShortcut::Page::shortcuts});
        }
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = xml.name();
            if (keyboardDepth < 0) {
                if (name == QLatin1String("keyboard"))
                    keyboardDepth = depth;
            } else if (bindDepth < 0) {
                if (name == QLatin1String("keybind") && depth == keyboardDepth + 1) {
                    bindDepth = depth;
                    keys = xml.attributes().value(QLatin1String("key")).toString().trimmed();
                    action.clear();
                    argument.clear();
                    named = false;
                }
            } else if (!named && actionDepth < 0 && name == QLatin1String("action")) {
                actionDepth = depth;
                action = xml.attributes().value(QLatin1String("name")).toString().trimmed();
            } else if (!named && actionDepth >= 0 && depth == actionDepth + 1 && argument.isEmpty()
                       && arguments.contains(name.toString(), Qt::CaseInsensitive)) {
                argument = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
                --depth; // readElementText consumed the end element
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == actionDepth) {
                actionDepth = -1;
                named = true;
            } else if (depth == bindDepth) {
                finish();
                bindDepth = -1;
            } else if (depth == keyboardDepth) {
                keyboardDepth = -1;
            }
            --depth;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return result;
}

namespace {

// A section of a file in QSettings' INI format: its name and its keys' values, each a list (a
// value apart at unquoted commas, as QSettings reads it).
struct IniSection
{
    QString name;
    QHash<QString, QStringList> values;
};

// "%2B" → "+", "%U2600" → "☀": how QSettings escapes a section's or a key's name.
QString iniName(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw).trimmed();
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        if (text[i] == u'%' && i + 5 < text.size() && text[i + 1] == u'U') {
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 5;
                continue;
            }
        } else if (text[i] == u'%' && i + 2 < text.size()) {
            const uint byte = text.mid(i + 1, 2).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(byte));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A value as QSettings reads it: parts apart at unquoted commas; quotes keep blanks and commas;
// the escapes \" \\ \n \t … and \x2600 (a character by its hex code); blanks around an unquoted
// part dropped.
QStringList iniValue(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw);
    QStringList parts;
    QString part;
    qsizetype kept = 0; // part's length up to its last character that isn't an unquoted blank
    bool quoted = false;
    const auto keep = [&](QChar c) {
        part += c;
        kept = part.size();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            kept = part.size();
        } else if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            switch (next.unicode()) {
            case u'a': keep(u'\a'); break;
            case u'b': keep(u'\b'); break;
            case u'f': keep(u'\f'); break;
            case u'n': keep(u'\n'); break;
            case u'r': keep(u'\r'); break;
            case u't': keep(u'\t'); break;
            case u'v': keep(u'\v'); break;
            case u'x': {
                // As many hex digits as follow: the writer escapes a digit after such a code too.
                char16_t code = 0;
                int digit = 0;
                while (i + 1 < text.size() && (digit = hexValue(text[i + 1].unicode())) >= 0) {
                    code = char16_t(code << 4 | digit);
                    ++i;
                }
                keep(QChar(code));
                break;
            }
            default: keep(next); break;
            }
        } else if (c == u',' && !quoted) {
            part.truncate(kept);
            parts << part;
            part.clear();
            kept = 0;
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            if (!part.isEmpty())
                part += c; // dropped again unless something follows
        } else {
            keep(c);
        }
    }
    part.truncate(kept);
    parts << part;
    return parts;
}

// The sections of a file, each once, in the order they first appear; keys before any section
// belong to "General", as in QSettings.
QList<IniSection> parseIni(const QByteArray& bytes)
{
    QList<IniSection> sections;
    QHash<QString, qsizetype> index;
    qsizetype current = -1;
    const auto section = [&](const QString& name) {
        auto found = index.constFind(name);
        if (found == index.constEnd()) {
            found = index.insert(name, sections.size());
            sections.append({name, {}});
        }
        return *found;
    };
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            current = close > 0 ? section(iniName(QByteArrayView(line).sliced(1, close - 1))) : -1;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        if (current < 0)
            current = section(QStringLiteral("General"));
        sections[current].values.insert(iniName(QByteArrayView(line).first(equals)),
                                        iniValue(QByteArrayView(line).sliced(equals + 1)));
    }
    return sections;
}

// QVariant's reading of a text as a boolean.
bool iniBool(const QStringList& value)
{
    const QString text = value.join(u',').trimmed();
    return !text.isEmpty() && text != QLatin1String("0")
           && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

} // namespace

QList<LatDesktopShortcut> LinuxDesktopShortcuts::parseLxqt(const QList<QByteArray>& files)
{
    QList<LatDesktopShortcut> result;
    for (const QByteArray& file : files) {
        for (const IniSection& section : parseIni(file)) {
            // "[Control%2BAlt%2BT.1]": the keys, then the action's number.
            if (section.name == QLatin1String("General"))
                continue;
            const QString keys = section.name.section(u'.', 0, 0).trimmed();
            if (keys.isEmpty())
                continue;
            if (section.values.contains(QStringLiteral("Enabled"))
                && !iniBool(section.values.value(QStringLiteral("Enabled"))))
                continue;
            // A command, a D-Bus method, or a client's action (lxqt-panel's menu, …); the
            // settings show its Comment, and the command or the path beside it.
            QString what;
            if (section.values.contains(QStringLiteral("Exec")))
                what = section.values.value(QStringLiteral("Exec")).join(u' ').trimmed();
            else
                what = section.values.value(QStringLiteral("path")).join(u',').trimmed();
            if (what.isEmpty())
                continue; // neither: the daemon registers nothing
            QString name = section.values.value(QStringLiteral("Comment")).join(QStringLiteral(", ")).trimmed();
            if (name.isEmpty())
                name = what;
            result.append({keys, name, LatDesktopShortcut::Syntax::kde, LatDesktopShortcut::Page::shortcuts});
        }
    }
    return result;
}

bool LinuxDesktopShortcuts::lxqtRunsOpenbox(const QList<QByteArray>& sessionFiles)
{
    for (const QByteArray& file : sessionFiles) {
        for (const IniSection& section : parseIni(file)) {
            const auto found = section.values.constFind(QStringLiteral("window_manager"));
            if (section.name != QLatin1String("General") || found == section.values.constEnd())
                continue;
            // lxqt-session starts the program by its name or path, without arguments.
            const QString program = found->join(u',').trimmed().section(u' ', 0, 0).section(u'/', -1);
            return program.isEmpty() || program.startsWith(QLatin1String("openbox"));
        }
    }
    return true; // none named (lxqt-session found one running): Openbox, LXQt's usual one
}
