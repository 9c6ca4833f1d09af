#pragma once

#include "Core/Settings/LatSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>

// Every setting, declared once: its key in settings.json, the LatSettings member that holds
// it, and for a number the range in which the engine is given it. settings.json is decoded
// and encoded by walking this table, engine.toml takes its numbers through the ranges here,
// and the diagnostics show them the same way; a new setting is a member, a line here and the
// code that gives it meaning. The default is the member's initializer in LatSettings (a
// default LatSettings is "all defaults"); an optional member is absent by default and its
// fallback is its getter's.
//
// The order is the file's field order, in which decoding looks for them: the first key that
// is missing or wrong names the failure.
namespace LatSettingsTable {

// A number the engine is given as it is (or that isn't a plain number).
struct Unclamped
{};

// The engine's range of a fraction or size. settings.json keeps whatever a hand typed there;
// only the engine's copy is brought into range. Unclamped, 1e308 became a 309-digit literal
// that the engine's TOML reader refuses (and the engine was restarted until it counted as
// crashed), and a width could be zero, negative or many displays wide.
struct NumberRange
{
    double low;
    double high;
    double fallback; // for NaN, which has no place in any range: the setting's default

    double operator()(double value) const { return std::isnan(value) ? fallback : std::clamp(value, low, high); }
};

struct IntegerRange
{
    qint64 low;
    qint64 high;

    constexpr qint64 operator()(qint64 value) const { return std::clamp(value, low, high); }
};

template <typename T, typename Range = Unclamped>
struct Setting
{
    using Value = T;
    static constexpr bool isOptional = false;

    const char* key;
    T LatSettings::*member;
    Range range{};
};

template <typename T, typename Range>
struct Setting<std::optional<T>, Range>
{
    // The value inside: absent means "not chosen", left out of the file.
    using Value = T;
    static constexpr bool isOptional = true;

    const char* key;
    std::optional<T> LatSettings::*member;
    Range range{};
};

// Fractions of the display: a tenth of it up to all of it. Column widths (the default one,
// the presets, the rules') share it.
inline constexpr NumberRange columnWidth{0.1, 1.0, 0.5};

// clang-format off
inline constexpr Setting<bool> focusFollowsMouse{"focusFollowsMouse", &LatSettings::focusFollowsMouse};
inline constexpr Setting<bool> mouseFollowsFocus{"mouseFollowsFocus", &LatSettings::mouseFollowsFocus};
inline constexpr Setting<std::optional<bool>> focusVerticalSwitchesWorkspace{"focusVerticalSwitchesWorkspace", &LatSettings::focusVerticalSwitchesWorkspace};
inline constexpr Setting<std::optional<LatSettings::LayoutMode>> layout{"layout", &LatSettings::layout};
inline constexpr Setting<QList<double>, NumberRange> presetColumnWidths{"presetColumnWidths", &LatSettings::presetColumnWidths, columnWidth};
inline constexpr Setting<double, NumberRange> defaultColumnWidth{"defaultColumnWidth", &LatSettings::defaultColumnWidth, columnWidth};
inline constexpr Setting<bool> autoCenter{"autoCenter", &LatSettings::autoCenter};
inline constexpr Setting<LatSettings::PaddingPreset> padding{"padding", &LatSettings::padding};
inline constexpr Setting<LatSettings::AnimationSpeed> animation{"animation", &LatSettings::animation};
inline constexpr Setting<bool> swipeEnabled{"swipeEnabled", &LatSettings::swipeEnabled};
// A count below four, as a hand-edited file may hold, is three; a hand has five.
inline constexpr Setting<qint64, IntegerRange> swipeFingers{"swipeFingers", &LatSettings::swipeFingers, {3, 5}};
inline constexpr Setting<LatSettings::SwipeDirection> swipeDirection{"swipeDirection", &LatSettings::swipeDirection};
inline constexpr Setting<double, NumberRange> swipeSensitivity{"swipeSensitivity", &LatSettings::swipeSensitivity, {0.1, 2.0, 0.35}};
inline constexpr Setting<QString> scrollModifier{"scrollModifier", &LatSettings::scrollModifier};
inline constexpr Setting<bool> virtualWorkspacesEnabled{"virtualWorkspacesEnabled", &LatSettings::virtualWorkspacesEnabled};
// Written only from two; the engine's digit bindings reach nine.
inline constexpr Setting<qint64, IntegerRange> virtualWorkspaceCount{"virtualWorkspaceCount", &LatSettings::virtualWorkspaceCount, {2, 9}};
inline constexpr Setting<bool> createWorkspacesAutomatically{"createWorkspacesAutomatically", &LatSettings::createWorkspacesAutomatically};
inline constexpr Setting<bool> dimInactiveWindows{"dimInactiveWindows", &LatSettings::dimInactiveWindows};
inline constexpr Setting<bool> focusBorderEnabled{"focusBorderEnabled", &LatSettings::focusBorderEnabled};
inline constexpr Setting<std::optional<LatSettings::ActiveHighlight>> highlight{"highlight", &LatSettings::highlight};
inline constexpr Setting<std::optional<LatSettings::HighlightColor>> highlightColorChoice{"highlightColorChoice", &LatSettings::highlightColorChoice};
// The focus ring's line in points (a glow is drawn wider from it).
inline constexpr Setting<std::optional<double>, NumberRange> highlightWidthPoints{"highlightWidthPoints", &LatSettings::highlightWidthPoints, {1.0, 8.0, 3.0}};
inline constexpr Setting<std::optional<LatSettings::AppearanceMode>> appearanceMode{"appearanceMode", &LatSettings::appearanceMode};
// Points left free at each display edge, before the gap is added.
inline constexpr Setting<std::optional<ScreenEdges>, IntegerRange> screenEdgeInsets{"screenEdgeInsets", &LatSettings::screenEdgeInsets, {0, ScreenEdges::maximum}};
inline constexpr Setting<std::optional<LatSettings::ShortcutOverrides>> shortcutOverrides{"shortcutOverrides", &LatSettings::shortcutOverrides};
inline constexpr Setting<LatSettings::ModKey> modKey{"modKey", &LatSettings::modKey};
inline constexpr Setting<bool> startAtLogin{"startAtLogin", &LatSettings::startAtLogin};
inline constexpr Setting<QList<AppRule>> appRules{"appRules", &LatSettings::appRules};
inline constexpr Setting<bool> useCustomConfigFile{"useCustomConfigFile", &LatSettings::useCustomConfigFile};

inline constexpr auto all = std::tie(
    focusFollowsMouse, mouseFollowsFocus, focusVerticalSwitchesWorkspace, layout, presetColumnWidths,
    defaultColumnWidth, autoCenter, padding, animation, swipeEnabled, swipeFingers, swipeDirection,
    swipeSensitivity, scrollModifier, virtualWorkspacesEnabled, virtualWorkspaceCount,
    createWorkspacesAutomatically, dimInactiveWindows, focusBorderEnabled, highlight, highlightColorChoice,
    highlightWidthPoints, appearanceMode, screenEdgeInsets, shortcutOverrides, modKey, startAtLogin, appRules,
    useCustomConfigFile);
// clang-format on

// Calls `visit(setting)` for every setting, in the table's order.
template <typename Visit>
constexpr void forEach(Visit&& visit)
{
    std::apply([&](const auto&... setting) { (visit(setting), ...); }, all);
}

inline constexpr std::size_t count = std::tuple_size_v<std::remove_cv_t<decltype(all)>>;

} // namespace LatSettingsTable
