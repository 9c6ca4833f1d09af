#pragma once

#include "Platform/Accessibility.h"

// Accessibility trust as a test sets it; counts the prompts.
class FakeAccessibility final : public LatAccessibilityService
{
public:
    explicit FakeAccessibility(bool trusted = true) : trusted(trusted) {}
    bool isProcessTrusted() const override { return trusted; }
    bool requestTrust() override
    {
        ++prompts;
        return trusted;
    }
    // Changes the trust and posts the notification, as the system does.
    void setTrusted(bool value)
    {
        trusted = value;
        emit trustChanged();
    }

    bool trusted = true;
    int prompts = 0;
};
