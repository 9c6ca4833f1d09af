#pragma once

#include "Kit/LatPillButtonStyle.h"

// The compact pill of the settings pages: the kit's pill in Geist 12 medium on one line, 12 on
// each side, exactly 26 high, drawn at 0.75 while pressed (0.4 while disabled), always at its
// own size.
class SettingsPillButtonStyle : public LatPillButtonStyle
{
public:
    using Kind = LatPillButtonStyle::Kind;
    constexpr explicit SettingsPillButtonStyle(Kind kind) : LatPillButtonStyle(kind, LatPillButtonStyle::compact) {}
};
