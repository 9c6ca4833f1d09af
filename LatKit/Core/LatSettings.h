#pragma once

#include <optional>

// The user's preferences. Only the appearance is modelled so far.
struct LatSettings
{
    enum class AppearanceMode { system, light, dark };

    std::optional<AppearanceMode> appearanceMode;

    AppearanceMode appearance() const { return appearanceMode.value_or(AppearanceMode::system); }
    void setAppearance(AppearanceMode mode) { appearanceMode = mode; }

    bool operator==(const LatSettings&) const = default;
};
