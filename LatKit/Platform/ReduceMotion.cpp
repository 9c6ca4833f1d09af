/*
 * Process-wide reduce-motion service, made on first call unless one was installed.
 */
#include "Platform/ReduceMotion.h"
#include "Platform/LatService.h"

LatReduceMotionService& LatReduceMotionService::shared() { return LatService<LatReduceMotionService>::get(); }
