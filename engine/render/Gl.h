#pragma once
// OpenGL ES 3.0 for the render unit: through libepoxy on the desktop; in the browser WebGL 2
// is ES 3.0 itself, through the compiler's own headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

/// The current context's version times ten (30 for OpenGL ES 3.0); 0 without one.
inline int contextVersion() {
#ifdef __EMSCRIPTEN__
    // "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))"
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* es = v ? std::strstr(v, "ES ") : nullptr;
    if (!es || es[3] < '0' || es[3] > '9' || es[4] != '.' || es[5] < '0' || es[5] > '9') return 0;
    return (es[3] - '0') * 10 + (es[5] - '0');
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine::gl
