#pragma once

#include <QProcessEnvironment>
#include <QString>

// Test surroundings: a private HOME for each test, and the paths of the built programs.
struct LatTestEnv
{
    // Points HOME, the XDG folders and TMPDIR (<home>/tmp) at a new empty temporary folder,
    // made in the temporary folder the process started with; returns its path. Call at the
    // start of a test that needs a clean home.
    static QString isolateHome();
    static QString home();

    static QString appPath();    // the built lattimo
    static QString enginePath(); // the built lat-engine

    // An environment for starting lattimo or lat-engine in the current private HOME,
    // offscreen.
    static QProcessEnvironment processEnvironment();
};
