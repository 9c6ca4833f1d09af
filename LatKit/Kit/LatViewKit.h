#pragma once

// The whole view kit at once, for the files that still include it together; each part has a
// header of its own, which new code includes instead.
#include "Kit/LatEyebrow.h"
#include "Kit/LatHairline.h"
#include "Kit/LatKeycap.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatTextPicture.h"
#include "Kit/LatThinScrollBar.h"
#include "Kit/LatTitle.h"
