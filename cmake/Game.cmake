# The game's code: everything above the engine, one static library a folder (docs/layers.md).
# Each links only the folders below it, and each folder's headers are reachable only through
# its own include root, a directory holding a single link to the folder
# (build/include-roots/ui/ui -> ui/): so `#include "ui/GamePanel.h"` (or <ui/GamePanel.h>) in
# core/ does not compile, because core's units see no include root but core's and the
# engine's. `../` spellings reach past the include path; scripts/check-layers.sh refuses those.
#
#   shcore <- shcharacters <- shmatch <- shpresentation, shservices <- shui <- shapp (app/)
#
# shgame stands for the whole game below app/ (shui and everything it links), for the tools,
# tests and benchmarks that use the game but not its programs.
set(SH_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
# The folders below app/, lowest first (cmake/Web.cmake reads their texts too).
set(SH_GAME_DIRS core characters match presentation services ui)

# sh_include_root(TARGET DIR): DIR's headers, as "DIR/...", for TARGET and whatever links it.
function(sh_include_root target dir)
  set(_root ${SH_INCLUDE_ROOTS}/${dir})
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${_root}/${dir} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${_root})
endfunction()

# sh_game_folder(DIR [FOLDERS BELOW...]): the library shDIR of DIR/*.cpp.
function(sh_game_folder dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _src)
    message(FATAL_ERROR "game folder ${dir} has no sources")
  endif()
  add_library(sh${dir} STATIC ${_src})
  sh_include_root(sh${dir} ${dir})
  set(_below)
  foreach(lower ${ARGN})
    list(APPEND _below sh${lower})
  endforeach()
  target_link_libraries(sh${dir} PUBLIC shengine ${_below})
endfunction()

# sh_link_as_included(TARGET SOURCE): TARGET links the game folders SOURCE includes (app/ as
# shapp), else the engine alone. A program that uses only a part of the game is then not relinked
# when a folder above that part changes.
function(sh_link_as_included target src)
  file(STRINGS ${src} _includes REGEX "^#include \"[a-z]+/")
  set(_libs)
  foreach(dir ${SH_GAME_DIRS} app)
    if(_includes MATCHES "#include \"${dir}/")
      list(APPEND _libs sh${dir})
    endif()
  endforeach()
  if(NOT _libs)
    set(_libs shengine)
  endif()
  target_link_libraries(${target} PRIVATE ${_libs})
endfunction()

# The folders, after the engine's library exists.
macro(sh_game_folders)
  sh_game_folder(core)
  sh_game_folder(characters core)
  sh_game_folder(match characters)
  sh_game_folder(presentation match)
  sh_game_folder(services match)
  sh_game_folder(ui presentation services)
  add_library(shgame INTERFACE)
  target_link_libraries(shgame INTERFACE shui)
endmacro()
