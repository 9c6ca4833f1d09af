#pragma once

#include "Platform/LoginItem.h"

// A login item held in memory; counts registrations.
class FakeLoginItem final : public LatLoginItemService
{
public:
    explicit FakeLoginItem(Status status = Status::notRegistered) : current(status) {}
    Status status() const override { return current; }
    bool registerItem() override
    {
        ++registrations;
        current = Status::enabled;
        return true;
    }
    bool unregisterItem() override
    {
        ++unregistrations;
        current = Status::notRegistered;
        return true;
    }

    Status current;
    int registrations = 0;
    int unregistrations = 0;
};
