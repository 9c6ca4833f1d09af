#pragma once

// Brings the application's login item in line with whether it should open at login. A
// failure is written to the log as "Lattimo: launch at login change failed: <why>"; nothing is
// shown and the stored preference keeps its value.
namespace LaunchAtLogin {
void apply(bool enabled);
// At start: an enabled item that starts another program (the build's, made before an install)
// is made again for this one, so that login starts the copy the user runs now. A copy run from
// a build tree (`fromBuildTree`) leaves the item alone: a developer's build never takes over
// the installed program's login. Failures are logged as apply()'s are.
void followProgram(bool fromBuildTree);
// Whether this executable runs from a CMake build tree (a CMakeCache.txt above its folder).
bool runsFromBuildTree();
} // namespace LaunchAtLogin
