# The browser build's program and page (scripts/web.sh): the game as WebAssembly with WebGL 2,
# its page, and the desktop build's baked content packed beside it.
#
# The content is the desktop build's (its tools bake it; they do not run in the browser):
# SH_CONTENT_DIR is that build's bin/ folder.
set(SH_CONTENT_DIR "${PROJECT_SOURCE_DIR}/build/bin" CACHE PATH "the desktop build's bin/ folder, with the baked content")
foreach(_need ABundles/level.scene ABundles/ABundles Resources DebugMode.txt KitSettings.json)
  if(NOT EXISTS "${SH_CONTENT_DIR}/${_need}")
    message(FATAL_ERROR "no ${_need} in ${SH_CONTENT_DIR}: build the desktop build's content first (scripts/build.sh)")
  endif()
endforeach()

# The interface font: the desktop's (WenQuanYi Micro Hei, with Chinese) cut down to the
# characters the game can show, so that the page does not carry 5 MB of glyphs it never draws.
set(SH_WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "the font the page's is cut from")
set(SH_WEB_FONT "${CMAKE_BINARY_DIR}/interface.ttf")
file(GLOB_RECURSE _text_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/content/resources/*.csv ${PROJECT_SOURCE_DIR}/content/resources/*.json)
foreach(_dir ${SH_GAME_DIRS} engine)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_dir}/*.cpp ${PROJECT_SOURCE_DIR}/${_dir}/*.h)
  list(APPEND _text_files ${_src})
endforeach()
add_custom_command(
  OUTPUT ${SH_WEB_FONT}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web-font.py ${SH_WEB_FONT_SOURCE} ${SH_WEB_FONT} ${_text_files}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-font.py ${_text_files}
  COMMENT "Cutting the interface font down to the game's characters"
  VERBATIM)
add_custom_target(webfont DEPENDS ${SH_WEB_FONT})

add_executable(snakehide ${PROJECT_SOURCE_DIR}/app/WebMain.cpp)
target_link_libraries(snakehide PRIVATE shapp)
add_dependencies(snakehide webfont)
set_target_properties(snakehide PROPERTIES OUTPUT_NAME index SUFFIX ".html")
set(_web ${PROJECT_SOURCE_DIR}/app/web)
target_link_options(snakehide PRIVATE
  # WebGL 2, which is OpenGL ES 3.0; the whole ES 3 API.
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -fexceptions
  # main() returns after handing the frames to the browser; the program lives on.
  -sEXIT_RUNTIME=0
  # The saves folder on IndexedDB; the page mounts and syncs it.
  -lidbfs.js -sFORCE_FILESYSTEM=1 "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"addRunDependency\",\"removeRunDependency\"]"
  # SDL's audio resumes the browser's audio on the first touch (browsers hold it until then).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library-funcs.json"
  # Debian's emcc calls its HTML minifier wrongly; the page is small anyway.
  -sMINIFY_HTML=0
  --shell-file ${_web}/shell.html
  "--preload-file=${SH_CONTENT_DIR}/ABundles@/game/ABundles"
  "--preload-file=${SH_CONTENT_DIR}/Resources@/game/Resources"
  "--preload-file=${SH_CONTENT_DIR}/DebugMode.txt@/game/DebugMode.txt"
  "--preload-file=${SH_CONTENT_DIR}/KitSettings.json@/game/KitSettings.json"
  "--preload-file=${SH_WEB_FONT}@/fonts/interface.ttf")
set_property(TARGET snakehide APPEND PROPERTY LINK_DEPENDS ${_web}/shell.html ${_web}/library-funcs.json
  ${SH_CONTENT_DIR}/ABundles/level.scene ${SH_CONTENT_DIR}/ABundles/ABundles ${SH_WEB_FONT})
