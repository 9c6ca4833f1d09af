#pragma once

#include "Platform/ReduceMotion.h"

// Reduce motion as a test sets it; install with LatScopedFake.
class FakeReduceMotion final : public LatReduceMotionService
{
public:
    explicit FakeReduceMotion(bool on = false) : on(on) {}
    bool isOn() const override { return on; }
    void setOn(bool value)
    {
        if (on == value)
            return;
        on = value;
        emit changed();
    }
    bool on = false;
};
