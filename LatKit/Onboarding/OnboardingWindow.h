#pragma once

#include "Kit/LatWindowRouter.h"

// The onboarding window "lat-onboarding": "Welcome to Lattimo", a fixed 720 × 520.
LatWindowScene latOnboardingWindow();
