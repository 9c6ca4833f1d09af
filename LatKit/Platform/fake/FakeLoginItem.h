#pragma once

#include "Platform/LoginItem.h"

// A login item held in memory; counts registrations. With `failure` set, registering and
// unregistering fail with that text and leave the status as it was.
class FakeLoginItem final : public LatLoginItemService
{
public:
    explicit FakeLoginItem(Status status = Status::notRegistered) : current(status) {}
    Status status() const override
    {
        ++statusReads;
        return current;
    }
    bool registerItem() override
    {
        ++registrations;
        const bool done = change(afterRegister);
        startsThis = startsThis || done;
        return done;
    }
    bool unregisterItem() override
    {
        ++unregistrations;
        return change(Status::notRegistered);
    }
    QString lastError() const override { return error; }
    bool startsThisProgram() const override { return startsThis; }

    Status current;
    // What a successful registration leads to (requiresApproval stands for a system that
    // asks the user first).
    Status afterRegister = Status::enabled;
    QString failure;
    QString error;
    // Whether the registered item starts this program; a registration makes it so.
    bool startsThis = true;
    int registrations = 0;
    int unregistrations = 0;
    mutable int statusReads = 0;

private:
    bool change(Status next)
    {
        error = failure;
        if (!failure.isEmpty())
            return false;
        current = next;
        return true;
    }
};
