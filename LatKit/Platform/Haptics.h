#pragma once

#include <memory>

// A short physical confirmation (the "level change" pattern) on devices that can give one.
// Linux desktops have no such output, so this machine's implementation does nothing; the fake
// counts what was asked.
class LatHapticService
{
public:
    virtual ~LatHapticService() = default;
    // Plays the level-change pattern now.
    virtual void performLevelChange() = 0;

    static LatHapticService& shared();
    static std::unique_ptr<LatHapticService> makeDefault();
};
