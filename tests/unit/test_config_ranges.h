#pragma once

// Shared by the configuration tests: every number in a rendered configuration, checked
// against the range the engine's configuration allows for its key. The ranges are written
// out here on their own, from what each key means to the engine, not taken from the
// renderer.
#include <string>
#include <string_view>
#include <toml++/toml.h>
#include <vector>

namespace configRanges {

struct Rule
{
    std::string_view path; // "windows.*" stands for any window table
    double low;
    double high;
    bool integer;
};

// Fractions of the display lie in [0.1, 1]; paddings are the gap presets' halves (at most 8)
// and edges the 400-point inset plus that.
inline constexpr Rule rules[] = {
    {"options.preset_column_widths", 0.1, 1.0, false},
    {"options.animation_speed", 10, 18, false},
    {"options.default_workspaces", 2, 9, true},
    {"padding.top", 0, 408, true},
    {"padding.bottom", 0, 408, true},
    {"padding.left", 0, 408, true},
    {"padding.right", 0, 408, true},
    {"swipe.sensitivity", 0.1, 2.0, false},
    {"swipe.gesture.fingers_count", 3, 5, true},
    {"decorations.active.border.width", 1, 18, false}, // a glow is twice the line plus two
    {"decorations.active.border.opacity", 0, 1, false},
    {"decorations.inactive.dim.opacity", -1, 0, false},
    {"decorations.inactive.dim.opacity_night", -1, 0, false},
    {"windows.*.width", 0.1, 1.0, false},
    {"windows.*.height", 0.1, 1.0, false},
    {"windows.*.horizontal_padding", 0, 8, true},
    {"windows.*.vertical_padding", 0, 8, true},
};

namespace detail {

inline void check(const toml::node& node, const std::string& path, std::vector<std::string>& problems, int& seen)
{
    if (const toml::table* table = node.as_table()) {
        for (auto&& [key, child] : *table) {
            // The window tables' names come from the rules; they share one set of ranges.
            const std::string childPath
                = path == "windows" ? "windows.*" : (path.empty() ? "" : path + ".") + std::string(key.str());
            check(child, childPath, problems, seen);
        }
        return;
    }
    if (const toml::array* array = node.as_array()) {
        for (const toml::node& element : *array)
            check(element, path, problems, seen);
        return;
    }
    if (!node.is_number())
        return;
    ++seen;
    const double value = node.value<double>().value_or(0);
    for (const Rule& rule : rules) {
        if (rule.path != path)
            continue;
        // Written so that NaN fails too.
        if (!(value >= rule.low && value <= rule.high))
            problems.push_back(path + " = " + std::to_string(value) + " is out of range");
        if (node.is_integer() != rule.integer)
            problems.push_back(path + (rule.integer ? " should be an integer" : " should be a float"));
        return;
    }
    problems.push_back(path + " has no known range");
}

} // namespace detail

// Every number out of its range, of the wrong type or under a key without a known range, as
// readable lines; empty when all is well. `seen` counts the numbers looked at.
inline std::vector<std::string> problems(const toml::table& document, int* seen = nullptr)
{
    std::vector<std::string> found;
    int count = 0;
    detail::check(document, std::string(), found, count);
    if (seen)
        *seen = count;
    return found;
}

} // namespace configRanges
