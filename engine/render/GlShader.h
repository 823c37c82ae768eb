#pragma once
// Compiles and links the unit's GLSL ES 3.00 programs. Internal to engine/render.
#include <string>
#include <string_view>

namespace engine {

/// Links a program from vertex and fragment bodies; "#version 300 es", the float precision and
/// `defines` (lines of "#define ...") go in front of both. Returns 0 with the compiler's log in
/// `why` when it fails. Needs a current context.
unsigned linkProgram(std::string_view vertexBody, std::string_view fragmentBody, std::string_view defines,
                     std::string& why);

}  // namespace engine
