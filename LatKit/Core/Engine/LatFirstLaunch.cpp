#include "Core/Engine/LatFirstLaunch.h"

#include "Base/LatAtomicFile.h"
#include "Base/LatFileWriter.h"
#include "Base/LatRegularFile.h"
#include "Core/App/LatPaths.h"
#include "Core/Engine/LatConfigWriter.h"
#include "Core/Settings/LatSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

void LatFirstLaunch::run()
{
    LatPaths::ensureDirs();
    // What a crash left between creating a temporary and renaming it (a kill -9 mid-write).
    // Only those older than a minute that no writer holds: another start's write may be
    // under way.
    LatAtomicFile::removeStaleTemporaries(
        LatPaths::appSupportDir(),
        {QFileInfo(LatPaths::settingsFile()).fileName(), QFileInfo(LatPaths::engineConfigFile()).fileName()});
    // The first reader of the settings creates the store.
    const LatSettings& settings = LatSettingsStore::shared().settings();
    if (settings.useCustomConfigFile && QFileInfo::exists(LatPaths::engineConfigFile()))
        return; // the user's own file
    // Written with the current pause flag, which is off at launch: the full bindings. Queued
    // on the background writer like every other write, so the start never waits for the disk;
    // the engine's start follows the writer (EngineController::spawn). A failure is the
    // store's saveError(), and the next settings change tries again.
    LatConfigWriter::shared().submit(settings);
}

std::optional<QString> LatFirstLaunch::importableConfig()
{
    // A first change may still be on its way to settings.json.
    LatFileWriter::shared().flush();
    if (QFileInfo::exists(LatPaths::settingsFile()))
        return std::nullopt;
    return existingPaneruConfig(QDir::homePath(), QProcessEnvironment::systemEnvironment());
}

QStringList LatFirstLaunch::paneruConfigCandidates(const QString& home, const QProcessEnvironment& environment)
{
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (base.isEmpty())
        base = home + QStringLiteral("/.config");
    return {home + QStringLiteral("/.paneru"), home + QStringLiteral("/.paneru.toml"),
            base + QStringLiteral("/paneru/paneru.toml")};
}

std::optional<QString> LatFirstLaunch::existingPaneruConfig(const QString& home, const QProcessEnvironment& environment)
{
    // Only what the import will take: a folder, a FIFO or a device under one of the names is
    // no configuration, and offering a file too large or unreadable would end in a refusal
    // while a later candidate that works is never offered. Opens nothing.
    for (const QString& candidate : paneruConfigCandidates(home, environment)) {
        if (LatRegularFile::isReadable(candidate, importLimit))
            return candidate;
    }
    return std::nullopt;
}

bool LatFirstLaunch::importExisting()
{
    // A generated engine.toml still queued would land over the imported one.
    LatFileWriter::shared().flush();
    const auto source = existingPaneruConfig(QDir::homePath(), QProcessEnvironment::systemEnvironment());
    if (!source)
        return false;
    const auto contents = LatRegularFile::read(*source, importLimit);
    if (!contents)
        return false;

    LatPaths::ensureDirs();
    // The source's permissions, so a private configuration stays private; the user keeps
    // read and write access, since the application replaces the file again once custom mode
    // is left (and can't replace a file it may not write).
    LatAtomicFile::Options options;
    options.permissions = contents->permissions | S_IRUSR | S_IWUSR;
    if (!LatAtomicFile::write(LatPaths::engineConfigFile(), contents->bytes, options))
        return false;

    // Custom mode keeps the writer away from the imported file from now on.
    LatSettingsStore::shared().update([](LatSettings& s) { s.useCustomConfigFile = true; });
    return true;
}
