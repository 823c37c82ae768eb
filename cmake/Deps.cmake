# Finds the Debian packages the engine stands on and gives each an imported target.
# The browser build gives the same targets to its own builds of the libraries.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDeps.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)

find_package(GTest CONFIG)
find_package(benchmark CONFIG)

# Later engine units (window, audio, physics, navigation) find SDL2, Bullet and Recast here too.

# Bullet: its own CMake config is broken on Debian; pkg-config works (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Recast/Detour ship neither a config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${_lib}_LIBRARY NAMES ${_lib} REQUIRED)
  add_library(RecastNavigation::${_lib} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${_lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${_lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
set_property(TARGET RecastNavigation::DetourCrowd PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
set_property(TARGET RecastNavigation::DetourTileCache PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)

# Window, input and drawing: SDL2 with an OpenGL ES 3.0 context through libepoxy; stb for
# TrueType and PNG (Debian's libstb already holds the truetype, image and image-write code).
find_package(SDL2 REQUIRED CONFIG)
# Sound: SDL2_mixer (engine/audio).
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# tweeny: header only (its easing curves).
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)

# Models: glTF 2.0 files read and written by tinygltf, their meshes reordered by meshoptimizer.
find_package(TinyGLTF REQUIRED CONFIG)
find_package(meshoptimizer REQUIRED CONFIG)
