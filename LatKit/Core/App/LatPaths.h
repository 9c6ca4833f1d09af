#pragma once

#include <QString>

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
    // The folder of the instance lock and the socket a second start hands over through: the
    // user's runtime folder ($XDG_RUNTIME_DIR/Lattimo), else <cache home>/Lattimo, else
    // <temp>/Lattimo-<uid> (TMPDIR, else /tmp). A candidate is made (0700) when missing and
    // taken only when it is a folder of ours, not a link, that we can write; empty when none
    // is. Never the support folder, which may be read-only.
    static QString runtimeDir();

    // Creates the support folder, the engine-state folder and the logs folder, in that order.
    // Errors are ignored: a folder that can't be made doesn't stop the others.
    static void ensureDirs();
};
