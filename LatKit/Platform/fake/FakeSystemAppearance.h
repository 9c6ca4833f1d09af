#pragma once

#include "Platform/SystemAppearance.h"

// The desktop's dark preference as a test sets it; a change is announced as the desktop would.

class FakeSystemAppearance final : public LatSystemAppearanceService
{
public:
    bool prefersDark() const override { return dark; }
    void setDark(bool value)
    {
        if (dark == value)
            return;
        dark = value;
        emit changed();
    }
    bool dark = false;
};
