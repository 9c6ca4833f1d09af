#pragma once

#include "Platform/DesktopShortcuts.h"

// The desktop's shortcuts as a test sets them; every read is counted.
class FakeDesktopShortcuts final : public LatDesktopShortcutsService
{
public:
    LatDesktopShortcutList current() const override
    {
        ++reads;
        return list;
    }

    LatDesktopShortcutList list;
    mutable int reads = 0;
};
