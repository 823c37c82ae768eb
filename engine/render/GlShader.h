#pragma once
// Compiles and links the unit's GLSL ES 3.00 programs. Internal to engine/render.
#include <string>
#include <string_view>

namespace engine {

/// Links the program `name` from vertex and fragment bodies; "#version 300 es", the float
/// precision and `defines` (lines of "#define ...") go in front of both. Taken from the
/// ProgramCache when it keeps a binary that fits, else compiled, linked and kept there. Returns
/// 0 with the compiler's log in `why` when it fails. Needs a current context.
unsigned linkProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     std::string_view defines, std::string& why);

}  // namespace engine
