#include "support/LatTestEnv.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& homes()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> all;
    return all;
}

// The temporary folder the process started with, where its homes go: read once, since each
// home then becomes the temporary folder.
const QString& startTempPath()
{
    static const QString path = QDir::tempPath();
    return path;
}
} // namespace

QString LatTestEnv::isolateHome()
{
    auto dir = std::make_unique<QTemporaryDir>(startTempPath() + QStringLiteral("/lattimo-test-XXXXXX"));
    const QString path = dir->path();
    homes().push_back(std::move(dir));
    // Whatever the test and the programs it starts leave in the temporary folder goes with the
    // home when the test process ends, also what a program killed by the test left: a copy of
    // this binary run as a child makes its own homes there, and a kill -9 gives it no time to
    // remove them.
    QDir(path).mkdir(QStringLiteral("tmp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TMPDIR", (path + QStringLiteral("/tmp")).toUtf8());
    qputenv("HOME", path.toUtf8());
    qputenv("XDG_DATA_HOME", (path + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_STATE_HOME", (path + QStringLiteral("/.local/state")).toUtf8());
    qputenv("XDG_CACHE_HOME", (path + QStringLiteral("/.cache")).toUtf8());
    // The instance lock lives in the runtime folder: each test's app is alone in its own, and
    // never meets a Lattimo the developer is running.
    QDir(path).mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (path + QStringLiteral("/runtime")).toUtf8());
    qunsetenv("LAT_ENGINE_PATH");
    qunsetenv("LAT_PREFERENCES_DIR");
    // No test reads the desktop it was started from: its shortcuts would become the system
    // hotkeys. GSettings stay in memory (GIO takes the backend at its first use).
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
        qunsetenv(variable);
    qputenv("GSETTINGS_BACKEND", "memory");
    // Qt keeps the user-defaults folder it found first; point it at the new home too.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path + QStringLiteral("/.config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path + QStringLiteral("/.config"));
    return path;
}

QString LatTestEnv::home() { return qEnvironmentVariable("HOME"); }

QString LatTestEnv::appPath() { return QStringLiteral(LAT_TEST_BIN_DIR "/lattimo"); }
QString LatTestEnv::enginePath() { return QStringLiteral(LAT_TEST_BIN_DIR "/lat-engine"); }

QProcessEnvironment LatTestEnv::processEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LAT_SYSTEM_APPEARANCE"), QStringLiteral("light"));
    return env;
}
