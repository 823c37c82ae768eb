# The browser build's libraries: static archives built from Debian's source packages by
# scripts/web-libs.sh into SH_WEB_PREFIX, given the same imported targets as cmake/Deps.cmake
# gives Debian's packages, so that engine/ links them the same way. Each archive is linked by
# its path: emcc turns a plain -lSDL2_mixer into its own port, which would download.
set(SH_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build-web/prefix" CACHE PATH "the browser build's libraries")
if(NOT EXISTS "${SH_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no libraries for the browser in ${SH_WEB_PREFIX}: run scripts/web-libs.sh")
endif()
set(_inc "${SH_WEB_PREFIX}/include")
# The game throws and catches (emcc leaves catching out unless asked).
add_compile_options(-fexceptions)

function(sh_web_lib target)  # sh_web_lib(TARGET INCLUDE_DIR LIB...)
  add_library(${target} INTERFACE IMPORTED)
  list(TRANSFORM ARGN PREPEND "${SH_WEB_PREFIX}/lib/lib" OUTPUT_VARIABLE _libs)
  list(TRANSFORM _libs APPEND ".a")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

# No threads: the page needs no cross-origin isolation (engine/nav rebuilds inline instead).
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")

sh_web_lib(SQLite::SQLite3 sqlite3)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
sh_web_lib(PkgConfig::BULLET BulletSoftBody BulletDynamics BulletCollision LinearMath)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/bullet")
foreach(_lib Recast Detour DetourCrowd DetourTileCache)
  sh_web_lib(RecastNavigation::${_lib} ${_lib})
  set_target_properties(RecastNavigation::${_lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/recastnavigation")
endforeach()
set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
set_property(TARGET RecastNavigation::DetourTileCache APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
sh_web_lib(SDL2::SDL2 SDL2)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/SDL2")
sh_web_lib(SDL2_mixer::SDL2_mixer SDL2_mixer)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/SDL2"
  INTERFACE_LINK_LIBRARIES "${SH_WEB_PREFIX}/lib/libSDL2_mixer.a;SDL2::SDL2")
# WebGL 2 is OpenGL ES 3.0 itself: nothing to load it through (engine/render/Gl.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
sh_web_lib(PkgConfig::STB stb)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}/stb")
set(TWEENY_INCLUDE_DIR "${_inc}")
sh_web_lib(TinyGLTF::TinyGLTF tinygltf)
set_target_properties(TinyGLTF::TinyGLTF PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
  INTERFACE_LINK_LIBRARIES "${SH_WEB_PREFIX}/lib/libtinygltf.a;PkgConfig::STB")
sh_web_lib(meshoptimizer::meshoptimizer meshoptimizer)
set_target_properties(meshoptimizer::meshoptimizer PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc}")
