#pragma once

#include "Core/Design/LatTheme.h"

// The colours that belong to the settings window alone.
namespace SettingsColors {
// The Layout preview's "live" light.
inline constexpr LatColor live{0x28C840, 1, 0x28C840, 1};
// The window's background, light or dark with the appearance.
inline constexpr LatColor windowBackground{0xF5F4F2, 1, 0x121110, 1};
// The edge of a popup over the page (the shortcut editor): the ink at 3.4:1 against the card
// fill in light, 3.2:1 in dark, above the 3:1 that tells a control from its surroundings.
inline constexpr LatColor popupEdge{0x141413, 0.5, 0xFFFFFF, 0.35};
} // namespace SettingsColors
