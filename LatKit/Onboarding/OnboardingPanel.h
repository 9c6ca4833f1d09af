#pragma once

#include "Core/Design/LatTheme.h"

// The fixed colours of the mock panels, the same in both appearances; their accent is
// LatTheme::panelAccent.
namespace OnboardingPanel {
inline constexpr LatColor window{0x242322, 1, 0x242322, 1};
inline constexpr LatColor windowBar{0x2E2D2B, 1, 0x2E2D2B, 1};
inline constexpr LatColor raised{0xFFFFFF, 0.06, 0xFFFFFF, 0.06};
inline constexpr LatColor success{0x5DBB84, 1, 0x5DBB84, 1};
} // namespace OnboardingPanel
