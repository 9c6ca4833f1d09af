#pragma once

#include "Platform/Haptics.h"

// Counts the patterns played.
class FakeHaptics final : public LatHapticService
{
public:
    void performLevelChange() override { ++levelChanges; }
    int levelChanges = 0;
};
