#pragma once

// Brings the application's login item in line with whether it should open at login. A
// failure is written to the log as "Lattimo: launch at login change failed: <why>"; nothing is
// shown and the stored preference keeps its value.
namespace LaunchAtLogin {
void apply(bool enabled);
}
