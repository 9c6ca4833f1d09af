#pragma once

#include "Core/Design/LatTheme.h"

// The colours that belong to the settings window alone.
namespace SettingsColors {
// The Layout preview's "live" light.
inline constexpr LatColor live{0x28C840, 1, 0x28C840, 1};
// The window's background, light or dark with the appearance.
inline constexpr LatColor windowBackground{0xF5F4F2, 1, 0x121110, 1};
// The edge of a popup over the page (the shortcut editor): ink at 0.5 over the card fill in
// light, white at 0.35 in dark, laid over it once (opaque, so the sides overlap in the corners
// unseen): 3.4:1 and 3.2:1 against the card, above the 3:1 that tells a control from what is
// around it.
inline constexpr LatColor popupEdge{0x888785, 1, 0x6A6968, 1};
} // namespace SettingsColors
