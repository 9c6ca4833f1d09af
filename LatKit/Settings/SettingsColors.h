#pragma once

#include "Core/Design/LatTheme.h"

// The colours that belong to the settings window alone.
namespace SettingsColors {
// The Layout preview's "live" light.
inline constexpr LatColor live{0x28C840, 1, 0x28C840, 1};
// The window's background, light or dark with the appearance.
inline constexpr LatColor windowBackground{0xF5F4F2, 1, 0x121110, 1};
} // namespace SettingsColors
