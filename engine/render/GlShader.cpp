/*
 * Builds a GL program from a vertex and a fragment body sharing the same defines. The program
 * cache is asked first, with the complete sources; on a miss both shaders are compiled and linked,
 * and the result is stored for next time. Each failure returns 0 with the reason in `why`, after
 * deleting the GL objects made so far.
 */
#include "engine/render/GlShader.h"

#include "engine/render/Gl.h"

#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {
GLuint compile(GLenum type, const std::string& src, std::string& why) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Longer logs are cut to fit, still null-terminated.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned linkProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     std::string_view defines, std::string& why) {
    const std::string vertex = shaders::glslSource(vertexBody, defines);
    const std::string fragment = shaders::glslSource(fragmentBody, defines);
    auto& cache = ProgramCache::get();
    // A hit skips compiling and linking altogether.
    if (GLuint kept = cache.load(name, vertex, fragment)) return kept;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, why);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (!cache.folder().empty()) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    glDeleteShader(vs);  // flagged; freed with the program
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        why = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    // Reached only once the link status is good, so failed programs are not stored.
    cache.store(name, vertex, fragment, p);
    return p;
}

}  // namespace engine
