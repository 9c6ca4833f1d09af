#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

// The configuration write at every launch, and the offer and import of an engine
// configuration that the user already had before this application (a standalone set-up).
struct LatFirstLaunch
{
    // Every launch, before the configuration writer starts observing: removes the temporaries
    // of settings.json and engine.toml that a crashed write left (older than a minute and
    // held by no writer, LatAtomicFile::removeStaleTemporaries), then makes sure the engine
    // has a configuration. The file is rewritten from the settings, except in custom mode,
    // where an existing file is kept and only a missing one is recreated.
    static void run();

    // The configuration to offer for import: nothing once the application has a settings
    // file (a save still queued counts), else existingPaneruConfig() for the user's home and
    // environment.
    static std::optional<QString> importableConfig();

    // The first candidate that the import would take: a regular file (links followed) of at
    // most importLimit bytes that this user may read; nothing if none is.
    static std::optional<QString> existingPaneruConfig(const QString& home, const QProcessEnvironment& environment);

    // home/.paneru, home/.paneru.toml, then paneru/paneru.toml under $XDG_CONFIG_HOME (or
    // home/.config when that is unset or empty), in that order.
    static QStringList paneruConfigCandidates(const QString& home, const QProcessEnvironment& environment);

    // Copies the existing configuration unchanged to "engine.toml" and switches custom mode
    // on, so the copy is kept. Only a regular file of at most importLimit bytes is taken; the
    // copy keeps its permissions (and stays readable and writable for the user). False when
    // there is nothing to import or any step fails; nothing has changed then. Waits for the
    // queued writes first, so no generated engine.toml lands over the imported one.
    static bool importExisting();

    static constexpr qint64 importLimit = 1024 * 1024;
};
