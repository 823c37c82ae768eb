#include "engine/render/GraphicsWindow.h"

// epoxy before SDL, which may pull in GL headers of its own.
#include "engine/render/Gl.h"
// clang-format off
#include <SDL.h>
// clang-format on

#include "engine/render/Renderer.h"

namespace engine {

bool GraphicsWindow::open(const std::string& title, int width, int height, bool vsync, std::string& why) {
    close();
    // With nothing to connect to, SDL's probing of its drivers only prints stray lines of the
    // libraries it tries (Wayland's about XDG_RUNTIME_DIR); the answer is known without it.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        why = "no screen is attached: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    // Reference-counted by SDL: the input and audio units may init their own subsystems.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // With no screen SDL falls back on its offscreen driver by itself: a window nobody sees.
    // Offscreen is for tests and recordings, so it must be asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "no screen is attached; SDL's offscreen driver draws without one when SDL_VIDEODRIVER=offscreen is set";
        return false;
    }
    m_ownsVideo = true;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    if (gl::contextVersion() < 30) {
        why = "the context is not OpenGL ES 3.0 (version " + std::to_string(gl::contextVersion()) + ")";
        close();
        return false;
    }
    // Not every platform lets the interval be set (Xvfb, offscreen); that is not an error.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

void GraphicsWindow::close() {
    if (m_context) {
        if (Renderer::get().ready()) Renderer::get().shutdown();
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_ownsVideo = false;
    }
}

void GraphicsWindow::resize(int width, int height) {
    if (!m_window || width <= 0 || height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(m_window, width, height);
}

void GraphicsWindow::swap() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

int GraphicsWindow::width() const {
    if (!m_window) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int GraphicsWindow::height() const {
    if (!m_window) return 0;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

}  // namespace engine
