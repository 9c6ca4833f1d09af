#include "Platform/LatService.h"
#include "Platform/ReduceMotion.h"

LatReduceMotionService& LatReduceMotionService::shared() { return LatService<LatReduceMotionService>::get(); }
