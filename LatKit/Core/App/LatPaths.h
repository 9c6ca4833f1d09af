#pragma once

#include <QString>
#include <QStringList>

// Every file and folder the application owns. Each location is worked out afresh at every
// read, so a change of HOME or XDG_DATA_HOME takes effect at once.
struct LatPaths
{
    // <data home>/Lattimo, usually ~/.local/share/Lattimo.
    static QString appSupportDir();
    static QString settingsFile();
    static QString engineConfigFile();
    static QString engineStateDir();
    // ~/.local/state/Lattimo: fixed relative to HOME, so the engine finds it from HOME alone.
    static QString logsDir();
    // The folder of the runtime lock and the socket a second start hands over through: the
    // user's runtime folder ($XDG_RUNTIME_DIR/Lattimo), else <cache home>/Lattimo, else
    // <temp>/Lattimo-<uid> (TMPDIR, else /tmp); empty when none is usable. A candidate is made
    // (0700) when missing and taken only when it is a folder, not a link, that we can write, and
    // trusted: ours, writable by no one else, and holding nothing of another user's (what was
    // planted while it stood open would still be there). One that isn't trusted is passed over,
    // and why is added to `untrusted`. Never the support folder, which may be read-only.
    static QString runtimeDir(QStringList* untrusted = nullptr);

    // Creates the support folder, the engine-state folder and the logs folder, in that order.
    // Errors are ignored: a folder that can't be made doesn't stop the others.
    static void ensureDirs();
};
