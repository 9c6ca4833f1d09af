#pragma once

#include "Kit/LatWindowRouter.h"

// The settings window "lat-settings": titled "Settings", at least 680 × 460, first 760 × 540.
LatWindowFactory latSettingsWindow();
