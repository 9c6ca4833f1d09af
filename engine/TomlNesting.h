#pragma once

// A look at a TOML text's nesting before the TOML reader sees it. The reader builds one table
// per part of a dotted key and frees them recursively, so a key of tens of thousands of parts
// (a few dozen kilobytes) overflows the stack; arrays and inline tables nest the same way. The
// stand-in refuses such a file with an error instead.
#include <optional>
#include <string_view>

namespace TomlNesting {

// Far deeper than any configuration the app writes (four levels) or a person would.
inline constexpr int maximumDepth = 64;

struct TooDeep
{
    int line = 0;   // 1-based
    int column = 0; // 1-based, in bytes
};

// The first place where a value or table sits deeper than `limit` levels: the parts of a table
// header, then of each key (dotted keys count one level per part), and one level for each array
// and inline table around a value. Strings and comments are skipped; whatever else the text
// gets wrong is the TOML reader's to report. Reads the text once, without recursion.
std::optional<TooDeep> firstTooDeep(std::string_view text, int limit = maximumDepth);

} // namespace TomlNesting
