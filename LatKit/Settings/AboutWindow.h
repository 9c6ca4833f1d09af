#pragma once

#include "Kit/LatWindowRouter.h"

// The About window "lat-about": "About Lattimo", a fixed 420 × 400.
LatWindowScene latAboutWindow();
