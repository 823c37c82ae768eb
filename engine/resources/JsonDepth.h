#pragma once
// How deep the arrays and objects of a JSON text nest, looked at before the text is parsed: a
// file nested thousands deep would take the reader and everything that walks what it read (a
// copy, a dump, a check of a scene) down the stack. Every reader of a file the game takes from
// outside refuses one deeper than the bound, in one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The deepest nesting a JSON file of the game may have; the game's own files stay well below.
inline constexpr std::size_t kMaxJsonDepth = 64;

/// Empty when the arrays and objects of `text` nest at most `maxDepth` deep (strings are
/// skipped; the text need not be valid JSON), else "nested deeper than 64 levels at line L,
/// column C".
std::string jsonNestingProblem(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
