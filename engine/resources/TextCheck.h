#pragma once
// Small checks on texts that come from files and the command line.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view text);

/// Where byte `byte` (1-based, as the JSON reader counts; 0 or past the end means the end) of
/// `text` is: "line 3, column 14".
std::string textPosition(std::string_view text, std::size_t byte);

}  // namespace engine
