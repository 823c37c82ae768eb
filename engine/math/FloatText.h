#pragma once
// Floating numbers to and from text the way std::to_chars / std::from_chars do it: the shortest
// text that reads back as the same value ("0.7", "100", "1e+20"), and a whole-text parse that
// takes no sign '+', no spaces and no hexadecimal. The browser build's C++ library (libc++ 13)
// has neither for floating types; there the same texts come from printf's and strtod's.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Writes the shortest round-trip text of `v` into [first, last); returns the end of what was
/// written, or nullptr when it does not fit (32 characters always do). NaN and the infinities
/// are written "nan", "inf", "-inf", as std::to_chars writes them.
char* writeShortest(char* first, char* last, float v);
char* writeShortest(char* first, char* last, double v);
std::string shortestText(float v);
std::string shortestText(double v);

/// The longest prefix of [first, last) that is a decimal number, as std::from_chars reads it.
/// Returns the end of what was read, or nullptr (and `out` unchanged) when nothing was a number
/// or the number is out of the type's range.
const char* readFloat(const char* first, const char* last, float& out);
const char* readFloat(const char* first, const char* last, double& out);

namespace floattext {
// printf/strtod forms of the above, used where the library has no floating to_chars; always
// built, so that tests hold them against the library's own.
char* writeShortestPortable(char* first, char* last, float v);
char* writeShortestPortable(char* first, char* last, double v);
const char* readFloatPortable(const char* first, const char* last, float& out);
const char* readFloatPortable(const char* first, const char* last, double& out);
}  // namespace floattext

}  // namespace engine
