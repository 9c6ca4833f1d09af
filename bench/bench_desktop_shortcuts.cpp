// What one check of a recorded combination against the system hotkeys costs on each desktop:
// SystemHotkeys::current() as the shortcut editor calls it, which reads the desktop's
// shortcuts afresh (GSettings through GIO, or the desktop's files) and turns them into key
// codes. GNOME reads the schemas installed on this machine on the memory backend unless
// GSETTINGS_BACKEND says otherwise (run under dbus-run-session with GSETTINGS_BACKEND=dconf to
// measure dconf). The files of the other desktops are made here, as large as a desktop's own,
// and so are the lists of GNOME's Settings that name GNOME's keys (BM_GnomeWithSettingsList), and
// a data folder of 300 application entries (a few declaring KDE shortcuts) in XDG_DATA_DIRS.
#include "Core/Settings/LatSystemHotkeys.h"
#include "Platform/DesktopShortcuts.h"
#include "Platform/LatService.h"
#include "bench_main.h"

#include <QDir>
#include <QFile>

#include <sys/time.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A file's time an hour back, as an installed file's: a file or folder changed within the last
// moments is read again at every read.
void dateBack(const QString& path)
{
    timeval times[2]{};
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimes(QFile::encodeName(path).constData(), times);
}

// The applications of a desktop machine: entries with forty translations of their name and
// comment; six declare KDE shortcuts (one with actions), as Konsole and Spectacle do; and
// KRunner's in the kglobalaccel folder.
void writeDataFolder()
{
    const QString data = QDir::homePath() + QStringLiteral("/usr-share");
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    if (QDir(data).exists())
        return;
    const QString applications = data + QStringLiteral("/applications");
    for (int i = 0; i < 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray entry = "[Desktop Entry]\nType=Application\nName=Application " + n + "\nExec=app" + n
                           + " %U\nIcon=app" + n + "\nCategories=Utility;\n";
        for (const char* lang :
             {"ar", "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu",    "fi",    "fr", "gl",    "he",
              "hu", "id", "it", "ja", "ko", "lt", "lv", "nb", "nl", "nn",    "pl",    "pt", "pt_BR", "ro",
              "ru", "sk", "sl", "sr", "sv", "ta", "tr", "uk", "vi", "zh_CN", "zh_TW", "ka"}) {
            entry += "Name[" + QByteArray(lang) + "]=Application " + n + " (" + lang + ")\n";
            entry += "Comment[" + QByteArray(lang) + "]=Does the thing number " + n + " in " + lang + "\n";
        }
        if (i % 50 == 7) {
            entry += "X-KDE-Shortcuts=Meta+Ctrl+" + QByteArray(1, char('A' + i / 50)) + "\nActions=One;Two;\n";
            entry += "[Desktop Action One]\nName=One\nExec=app" + n + " --one\nX-KDE-Shortcuts=Meta+Alt+"
                     + QByteArray(1, char('A' + i / 50)) + "\n";
            entry += "[Desktop Action Two]\nName=Two\nExec=app" + n + " --two\n";
        }
        writeFile(applications + QStringLiteral("/org.example.app%1.desktop").arg(i), entry);
        dateBack(applications + QStringLiteral("/org.example.app%1.desktop").arg(i));
    }
    writeFile(data + QStringLiteral("/kglobalaccel/org.kde.krunner.desktop"),
              "[Desktop Entry]\nType=Application\nName=KRunner\nExec=krunner\nOnlyShowIn=KDE;\n"
              "X-KDE-Shortcuts=Alt+Space,Alt+F2,Search\n");
    dateBack(data + QStringLiteral("/kglobalaccel/org.kde.krunner.desktop"));
    for (const char* folder : {"/applications", "/kglobalaccel", ""})
        dateBack(data + QLatin1String(folder));
}

// A session of one desktop with its files in the config folder.
void useDesktop(const char* desktop)
{
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    LatService<LatDesktopShortcutsService>::reset();
    writeDataFolder();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QByteArray kde = "[kwin]\n_k_friendly_name=KWin\n";
    QByteArray xfce = "<?xml version=\"1.0\"?>\n<channel name=\"xfce4-keyboard-shortcuts\" version=\"1.0\">\n"
                      "<property name=\"commands\" type=\"empty\"><property name=\"custom\" type=\"empty\">\n";
    QByteArray openbox = "<?xml version=\"1.0\"?>\n<openbox_config><keyboard>\n";
    QByteArray lxqt = "[General]\nMultipleActionsBehaviour=first\n";
    const char* keys[] = {"Left", "Right", "Up", "Down", "F1", "F2", "F3", "F4", "a", "d", "e", "t"};
    const char* kdeMods[] = {"Meta+", "Meta+Ctrl+", "Ctrl+Alt+", "Meta+Shift+", "Alt+", "Ctrl+"};
    const char* gtkMods[]
        = {"&lt;Super&gt;", "&lt;Primary&gt;&lt;Alt&gt;", "&lt;Alt&gt;", "&lt;Shift&gt;&lt;Alt&gt;", "&lt;Primary&gt;"};
    const char* obMods[] = {"W-", "C-A-", "S-A-", "A-"};
    for (int i = 0; i < 72; ++i) {
        const QByteArray key = keys[i % 12];
        const QByteArray n = QByteArray::number(i);
        kde += "Action " + n + "=" + kdeMods[i % 6] + key + "," + kdeMods[i % 6] + key + ",Friendly name " + n + "\n";
        if (i < 60)
            xfce += "<property name=\"" + QByteArray(gtkMods[i % 5]) + key + "\" type=\"string\" value=\"command-" + n
                    + " --option\"/>\n";
        if (i < 20)
            lxqt += "\n[" + QByteArray(kdeMods[i % 6]).replace("Ctrl", "Control").replace("+", "%2B") + key + "." + n
                    + "]\nComment=Action " + n + "\nEnabled=true\nExec=command-" + n + ", --option\n";
        if (i < 30)
            openbox += "<keybind key=\"" + QByteArray(obMods[i % 4]) + key + "\"><action name=\"GoToDesktop\"><to>" + n
                       + "</to><wrap>no</wrap></action></keybind>\n";
    }
    xfce += "<property name=\"override\" type=\"bool\" value=\"true\"/></property></property>\n";
    // The window manager's keys, named by the settings' labels.
    const char* actions[] = {"left_workspace_key", "right_workspace_key", "up_workspace_key",     "down_workspace_key",
                             "close_window_key",   "maximize_window_key", "move_window_left_key", "tile_left_key"};
    xfce += "<property name=\"xfwm4\" type=\"empty\"><property name=\"custom\" type=\"empty\">\n";
    const char* wmMods[] = {"&lt;Primary&gt;&lt;Alt&gt;&lt;Shift&gt;", "&lt;Super&gt;&lt;Alt&gt;",
                            "&lt;Super&gt;&lt;Shift&gt;", "&lt;Primary&gt;&lt;Super&gt;"};
    for (int i = 0; i < 48; ++i)
        xfce += "<property name=\"" + QByteArray(wmMods[i / 12]) + keys[i % 12] + "\" type=\"string\" value=\""
                + actions[i % 8] + "\"/>\n";
    xfce += "<property name=\"override\" type=\"bool\" value=\"true\"/></property></property>\n</channel>\n";
    openbox += "</keyboard></openbox_config>\n";
    writeFile(config + "/kglobalshortcutsrc", kde);
    writeFile(config + "/xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml", xfce);
    writeFile(config + "/openbox/rc.xml", openbox);
    writeFile(config + "/lxqt/globalkeyshortcuts.conf", lxqt);
}

void checkOnce(benchmark::State& state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<SystemHotkey> hotkeys = SystemHotkeys::current();
        count = hotkeys.size();
        benchmark::DoNotOptimize(hotkeys);
    }
    state.counters["hotkeys"] = double(count);
}

// The process's first GNOME read: GIO opened, the schemas looked up, their summaries read from
// the schema files. Once per process.
void BM_GnomeFirstRead(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND"))
        qputenv("GSETTINGS_BACKEND", "memory");
    useDesktop("GNOME");
    checkOnce(state);
}
BENCHMARK(BM_GnomeFirstRead)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Gnome(benchmark::State& state)
{
    useDesktop("GNOME");
    SystemHotkeys::current(); // GIO's one-off start, measured above
    checkOnce(state);
}
BENCHMARK(BM_Gnome)->Unit(benchmark::kMicrosecond);

// With the lists GNOME's Settings read, as many entries as mutter's, gnome-shell's and
// gnome-control-center's together, in a data folder before the machine's.
void BM_GnomeWithSettingsList(benchmark::State& state)
{
    useDesktop("GNOME");
    SystemHotkeys::current();
    const QString data = qEnvironmentVariable("HOME") + QStringLiteral("/data");
    const struct
    {
        const char* file;
        const char* schema;
        const char* keys[8];
    } lists[] = {
        {"50-mutter-navigation.xml",
         "org.gnome.desktop.wm.keybindings",
         {"switch-to-workspace-left", "switch-to-workspace-right", "switch-to-workspace-up", "switch-to-workspace-down",
          "move-to-workspace-left", "move-to-workspace-right", "switch-windows", "switch-windows-backward"}},
        {"50-mutter-windows.xml",
         "org.gnome.desktop.wm.keybindings",
         {"close", "maximize", "unmaximize", "minimize", "begin-move", "begin-resize", "toggle-fullscreen",
          "toggle-maximized"}},
        {"50-gnome-shell-system.xml",
         "org.gnome.shell.keybindings",
         {"toggle-message-tray", "focus-active-notification", "toggle-overview", "toggle-application-view",
          "open-application-menu", "screenshot", "screenshot-window", "show-screenshot-ui"}},
        {"01-launchers.xml",
         "org.gnome.settings-daemon.plugins.media-keys",
         {"help", "control-center", "calculator", "email", "www", "home", "search", "screensaver"}},
    };
    for (const auto& list : lists) {
        QByteArray xml = QByteArray("<?xml version=\"1.0\"?>\n<KeyListEntries schema=\"") + list.schema
                         + "\" name=\"Section\" package=\"mutter\">\n";
        // Each key four times, the copies under other names, as the files hold about 30 entries.
        for (int round = 0; round < 4; ++round) {
            for (const char* key : list.keys)
                xml += "  <KeyListEntry name=\"" + QByteArray(key) + (round ? "-" + QByteArray::number(round) : "")
                       + "\" description=\"A description of " + key + "\"/>\n";
        }
        xml += "</KeyListEntries>\n";
        const QString path = data + QStringLiteral("/gnome-control-center/keybindings/") + QLatin1String(list.file);
        writeFile(path, xml);
        dateBack(path);
    }
    dateBack(data + QStringLiteral("/gnome-control-center/keybindings"));
    const QByteArray before = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", data.toUtf8() + ":" + (before.isEmpty() ? "/usr/local/share:/usr/share" : before));
    SystemHotkeys::current(); // the lists' first parse
    checkOnce(state);
    if (before.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", before);
}
BENCHMARK(BM_GnomeWithSettingsList)->Unit(benchmark::kMicrosecond);

void BM_KdePlasma(benchmark::State& state)
{
    useDesktop("KDE");
    checkOnce(state);
}
BENCHMARK(BM_KdePlasma)->Unit(benchmark::kMicrosecond);

// A process's first KDE read, which reads every application entry once.
void BM_KdePlasmaFirstRead(benchmark::State& state)
{
    useDesktop("KDE");
    qsizetype count = 0;
    for (auto _ : state) {
        LatService<LatDesktopShortcutsService>::reset();
        count = SystemHotkeys::current().size();
    }
    state.counters["hotkeys"] = double(count);
}
BENCHMARK(BM_KdePlasmaFirstRead)->Unit(benchmark::kMicrosecond);

void BM_Xfce(benchmark::State& state)
{
    useDesktop("XFCE");
    checkOnce(state);
}
BENCHMARK(BM_Xfce)->Unit(benchmark::kMicrosecond);

void BM_Openbox(benchmark::State& state)
{
    useDesktop("openbox");
    checkOnce(state);
}
BENCHMARK(BM_Openbox)->Unit(benchmark::kMicrosecond);

// LXQt's keys and its Openbox's.
void BM_Lxqt(benchmark::State& state)
{
    useDesktop("LXQt");
    checkOnce(state);
}
BENCHMARK(BM_Lxqt)->Unit(benchmark::kMicrosecond);

} // namespace

LAT_BENCHMARK_MAIN();
