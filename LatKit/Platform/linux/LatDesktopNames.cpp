#include "Platform/linux/LatDesktopNames.h"

#include "Base/LatRegularFile.h"
#include "Platform/linux/LatDesktopEntry.h"
#include "Platform/linux/LinuxDesktopShortcuts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSet>

#include <libintl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

// Desktop entries, helper files and helpers.rc are a few KiB; anything far larger is not one.
constexpr qint64 kMaxSmallFile = 256 * 1024;

// The window manager's actions as the "Keyboard" tab of Xfce's window manager settings lists
// them. The list and its English labels are libxfce4ui's (libxfce4kbd-private), whose gettext
// domain translates them; they stay plain here, the desktop's own words.
// clang-format off
const QHash<QString, const char*>& xfwm4Labels()
{
    static const QHash<QString, const char*> table = [] {
        const struct { const char* action; const char* label; } rows[] = {
            {"popup_menu_key", "Window operations menu"},
            {"up_key", "Up"}, {"down_key", "Down"}, {"left_key", "Left"}, {"right_key", "Right"},
            {"cancel_key", "Cancel"},
            {"cycle_windows_key", "Cycle windows"},
            {"cycle_reverse_windows_key", "Cycle windows (Reverse)"},
            {"switch_window_key", "Switch window for same application"},
            {"switch_application_key", "Switch application"},
            {"close_window_key", "Close window"},
            {"maximize_horiz_key", "Maximize window horizontally"},
            {"maximize_vert_key", "Maximize window vertically"},
            {"maximize_window_key", "Maximize window"},
            {"hide_window_key", "Hide window"},
            {"move_window_key", "Move window"},
            {"resize_window_key", "Resize window"},
            {"shade_window_key", "Shade window"},
            {"stick_window_key", "Stick window"},
            {"raise_window_key", "Raise window"},
            {"lower_window_key", "Lower window"},
            {"raiselower_window_key", "Raise or lower window"},
            {"fill_window_key", "Fill window"},
            {"fill_horiz_key", "Fill window horizontally"},
            {"fill_vert_key", "Fill window vertically"},
            {"center_window_key", "Center window on screen"},
            {"above_key", "Toggle above"},
            {"fullscreen_key", "Toggle fullscreen"},
            {"move_window_to_monitor_down_key", "Move window to lower monitor"},
            {"move_window_to_monitor_left_key", "Move window to left monitor"},
            {"move_window_to_monitor_right_key", "Move window to right monitor"},
            {"move_window_to_monitor_up_key", "Move window to upper monitor"},
            {"move_window_next_monitor_key", "Move window to next monitor"},
            {"move_window_prev_monitor_key", "Move window to previous monitor"},
            {"move_window_up_workspace_key", "Move window to upper workspace"},
            {"move_window_down_workspace_key", "Move window to bottom workspace"},
            {"move_window_left_workspace_key", "Move window to left workspace"},
            {"move_window_right_workspace_key", "Move window to right workspace"},
            {"move_window_prev_workspace_key", "Move window to previous workspace"},
            {"move_window_next_workspace_key", "Move window to next workspace"},
            {"move_window_workspace_1_key", "Move window to workspace 1"},
            {"move_window_workspace_2_key", "Move window to workspace 2"},
            {"move_window_workspace_3_key", "Move window to workspace 3"},
            {"move_window_workspace_4_key", "Move window to workspace 4"},
            {"move_window_workspace_5_key", "Move window to workspace 5"},
            {"move_window_workspace_6_key", "Move window to workspace 6"},
            {"move_window_workspace_7_key", "Move window to workspace 7"},
            {"move_window_workspace_8_key", "Move window to workspace 8"},
            {"move_window_workspace_9_key", "Move window to workspace 9"},
            {"move_window_workspace_10_key", "Move window to workspace 10"},
            {"move_window_workspace_11_key", "Move window to workspace 11"},
            {"move_window_workspace_12_key", "Move window to workspace 12"},
            {"tile_up_key", "Tile window to the top"},
            {"tile_down_key", "Tile window to the bottom"},
            {"tile_left_key", "Tile window to the left"},
            {"tile_right_key", "Tile window to the right"},
            {"tile_up_left_key", "Tile window to the top-left"},
            {"tile_up_right_key", "Tile window to the top-right"},
            {"tile_down_left_key", "Tile window to the bottom-left"},
            {"tile_down_right_key", "Tile window to the bottom-right"},
            {"show_desktop_key", "Show desktop"},
            {"up_workspace_key", "Upper workspace"},
            {"down_workspace_key", "Bottom workspace"},
            {"left_workspace_key", "Left workspace"},
            {"right_workspace_key", "Right workspace"},
            {"prev_workspace_key", "Previous workspace"},
            {"next_workspace_key", "Next workspace"},
            {"workspace_1_key", "Workspace 1"},   {"workspace_2_key", "Workspace 2"},
            {"workspace_3_key", "Workspace 3"},   {"workspace_4_key", "Workspace 4"},
            {"workspace_5_key", "Workspace 5"},   {"workspace_6_key", "Workspace 6"},
            {"workspace_7_key", "Workspace 7"},   {"workspace_8_key", "Workspace 8"},
            {"workspace_9_key", "Workspace 9"},   {"workspace_10_key", "Workspace 10"},
            {"workspace_11_key", "Workspace 11"}, {"workspace_12_key", "Workspace 12"},
            {"add_workspace_key", "Add workspace"},
            {"add_adjacent_workspace_key", "Add adjacent workspace"},
            {"del_workspace_key", "Delete last workspace"},
            {"del_active_workspace_key", "Delete active workspace"},
        };
        QHash<QString, const char*> built;
        for (const auto& row : rows)
            built.insert(QLatin1String(row.action), row.label);
        return built;
    }();
    return table;
}
// clang-format on

// The kinds of application `exo-open --launch` starts, in the words of Xfce's preferred
// applications settings (xfce4-settings' gettext domain).
const char* kindLabel(const QString& kind)
{
    if (kind == QLatin1String("TerminalEmulator"))
        return "Terminal Emulator";
    if (kind == QLatin1String("WebBrowser"))
        return "Web Browser";
    if (kind == QLatin1String("MailReader"))
        return "Mail Reader";
    if (kind == QLatin1String("FileManager"))
        return "File Manager";
    return nullptr;
}

// A file name that stays inside its folder.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
}

// The small files looked up by name in a folder (desktop entries, helpers, helpers.rc), as last
// found. Most names asked for are missing (a command's program rarely has an entry of its name
// in every data folder); that stays known, without a look at the file, while the folder keeps
// its stamp.
struct CachedFile
{
    LatDesktopNames::Stamp stamp;
    std::optional<QByteArray> bytes; // nothing: missing, or not a small regular file
    std::optional<QString> name;     // the entry's localised Name, once asked for
};
struct CachedFolder
{
    LatDesktopNames::Stamp stamp;
    quint64 batch = 0; // the Batch that last looked at the folder
    QHash<QString, CachedFile> files;
};
struct FileCache
{
    QMutex mutex;
    QHash<QString, CachedFolder> folders;
    quint64 batches = 0;
};
FileCache& fileCache()
{
    static FileCache cache;
    return cache;
}
thread_local int batchDepth = 0;
thread_local quint64 currentBatch = 0;

// The file `name` in `folder`, or null when it isn't there. The cache's lock is held.
CachedFile* lookUp(const QString& folderPath, const QString& name)
{
    CachedFolder& folder = fileCache().folders[folderPath];
    if (batchDepth == 0 || folder.batch != currentBatch) {
        const LatDesktopNames::Stamp stamp = LatDesktopNames::stampOf(folderPath);
        if (!stamp.same(folder.stamp))
            folder.files.clear();
        folder.stamp = stamp;
        folder.batch = batchDepth > 0 ? currentBatch : 0;
    }
    if (!folder.stamp.exists || !folder.stamp.folder)
        return nullptr;
    const QString path = folderPath + QLatin1Char('/') + name;
    auto found = folder.files.find(name);
    if (found != folder.files.end()) {
        if (!found->bytes)
            return nullptr; // the folder is as it was when the file was missing
        if (LatDesktopNames::stampOf(path).same(found->stamp))
            return &*found;
    }
    CachedFile file;
    file.stamp = LatDesktopNames::stampOf(path);
    if (file.stamp.exists) {
        if (auto contents = LatRegularFile::read(path, kMaxSmallFile))
            file.bytes = std::move(contents->bytes);
    }
    found = folder.files.insert(name, file);
    return found->bytes ? &*found : nullptr;
}

// The localised Name of the desktop entry `name` in `folder` (empty when it has none); nothing
// when there is no such file.
std::optional<QString> entryName(const QString& folder, const QString& name)
{
    const QMutexLocker lock(&fileCache().mutex);
    CachedFile* file = lookUp(folder, name);
    if (!file)
        return std::nullopt;
    if (!file->name)
        file->name
            = LatDesktopEntry::parse(*file->bytes).localeString(QStringLiteral("Name"), QLocale().name()).simplified();
    return file->name;
}

// The helper Xfce starts for a kind: the first helpers.rc of the config folders (the user's
// first) that sets it.
QString preferredHelper(const QString& kind)
{
    const QByteArray wanted = kind.toUtf8() + '=';
    for (const QString& folder : LinuxDesktopShortcuts::configFolders()) {
        QByteArray bytes;
        {
            const QMutexLocker lock(&fileCache().mutex);
            const CachedFile* file = lookUp(folder + QStringLiteral("/xfce4"), QStringLiteral("helpers.rc"));
            if (!file)
                continue;
            bytes = *file->bytes;
        }
        for (const QByteArray& line : bytes.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.startsWith(wanted))
                return QString::fromUtf8(trimmed.mid(wanted.size())).trimmed();
        }
    }
    return {};
}

} // namespace

bool LatDesktopNames::Stamp::same(const Stamp& other) const
{
    if (!exists || !other.exists)
        return !exists && !other.exists;
    return settled && other.settled && folder == other.folder && modified == other.modified && size == other.size
           && inode == other.inode;
}

LatDesktopNames::Stamp LatDesktopNames::stampOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    Stamp stamp;
    stamp.exists = true;
    stamp.folder = S_ISDIR(info.st_mode);
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.size = qint64(info.st_size);
    stamp.inode = quint64(info.st_ino);
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.settled = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec - stamp.modified >= 2'000'000'000;
    return stamp;
}

LatDesktopNames::Batch::Batch()
{
    if (batchDepth++ == 0) {
        const QMutexLocker lock(&fileCache().mutex);
        currentBatch = ++fileCache().batches;
    }
}

LatDesktopNames::Batch::~Batch() { --batchDepth; }

QString LatDesktopNames::fromId(const QString& id)
{
    QString words = id;
    words.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    words = words.simplified();
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

QString LatDesktopNames::translated(const QByteArray& domain, const QByteArray& text, const QByteArray& context)
{
    if (domain.isEmpty() || text.isEmpty() || domain.contains('\0') || text.contains('\0') || context.contains('\0'))
        return QString::fromUtf8(text);
    {
        // Translations come in the locale's character set unless asked for UTF-8, once per domain.
        static QMutex mutex;
        static QSet<QByteArray> utf8Domains;
        const QMutexLocker lock(&mutex);
        if (!utf8Domains.contains(domain)) {
            ::bind_textdomain_codeset(domain.constData(), "UTF-8");
            utf8Domains.insert(domain);
        }
    }
    if (context.isEmpty())
        return QString::fromUtf8(::dgettext(domain.constData(), text.constData()));
    // gettext's form of a message with a context: the context, EOT, the message. Untranslated,
    // it comes back as given, context and all.
    const QByteArray withContext = context + '\004' + text;
    const char* found = ::dgettext(domain.constData(), withContext.constData());
    return found == withContext.constData() ? QString::fromUtf8(text) : QString::fromUtf8(found);
}

QString LatDesktopNames::xfwm4Action(const QString& action)
{
    if (const char* label = xfwm4Labels().value(action))
        return translated(QByteArrayLiteral("libxfce4ui"), label);
    QString id = action;
    if (id.endsWith(QLatin1String("_key")))
        id.chop(4);
    return fromId(id);
}

QString LatDesktopNames::xfceCommand(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return command;
    const QString program = words[0].section(QLatin1Char('/'), -1);
    if (program == QLatin1String("exo-open") && words.size() >= 3 && words[1] == QLatin1String("--launch")) {
        if (const char* label = kindLabel(words[2])) {
            const QString helper = preferredHelper(words[2]);
            if (isPlainName(helper)) {
                for (const QString& folder : dataFolders()) {
                    if (const auto name
                        = entryName(folder + QStringLiteral("/xfce4/helpers"), helper + QStringLiteral(".desktop"))) {
                        if (!name->isEmpty())
                            return *name;
                        break;
                    }
                }
            }
            return translated(QByteArrayLiteral("xfce4-settings"), label);
        }
    }
    if (isPlainName(program)) {
        const QString name = applicationName(program + QStringLiteral(".desktop"));
        if (!name.isEmpty())
            return name;
    }
    return command;
}

QString LatDesktopNames::applicationName(const QString& desktopId)
{
    if (!isPlainName(desktopId))
        return {};
    for (const QString& folder : dataFolders()) {
        if (const auto name = entryName(folder + QStringLiteral("/applications"), desktopId))
            return *name;
    }
    return {};
}

QStringList LatDesktopNames::dataFolders()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // Relative paths are invalid there and are ignored, as the base-directory rules say.
    return QStringList{home.startsWith(QLatin1Char('/')) ? home : QDir::homePath() + QStringLiteral("/.local/share")}
           + systemDataFolders();
}

QStringList LatDesktopNames::systemDataFolders()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir;
    }
    return folders;
}
