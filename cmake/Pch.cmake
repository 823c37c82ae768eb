# Precompiled standard headers, and GoogleTest for the unit tests: nearly every unit includes
# them, and parsing them once per target instead of once per unit saves a good part of a clean
# build. Only system headers go in; the project's headers and the JSON library stay plain
# includes, so that a unit's includes still say what it uses (-DSH_PRECOMPILED_HEADERS=OFF
# checks that each unit compiles without them).
#
# The libraries' set leaves out <string> and <memory>: GCC 12 does not keep libstdc++'s own
# warning pragmas in a precompiled header, and string concatenations in the game then draw
# false -Warray-bounds warnings.
option(SH_PRECOMPILED_HEADERS "precompile the standard headers of the big targets" ON)
if(NOT SH_PRECOMPILED_HEADERS)
  return()
endif()

set(SH_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <optional> <type_traits>
  <typeindex> <unordered_map> <utility> <vector>)
target_precompile_headers(shengine PRIVATE ${SH_PCH_STD})
# The game's folders build with one set of flags and share core's.
target_precompile_headers(shcore PRIVATE ${SH_PCH_STD})
foreach(dir characters match presentation services ui app)
  target_precompile_headers(sh${dir} REUSE_FROM shcore)
endforeach()
if(TARGET unit-tests)
  target_precompile_headers(unit-tests PRIVATE
    <gtest/gtest.h> ${SH_PCH_STD} <filesystem> <fstream> <memory> <set> <sstream> <string> <string_view>)
endif()
