#pragma once

#include "LatWindowRouter.h"

// The feedback window "lat-feedback": "Send feedback", a fixed 460 × 420.
LatWindowScene latFeedbackWindow();
