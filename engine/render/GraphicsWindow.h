#pragma once
// The game's window and its OpenGL ES 3.0 context (SDL2 + libepoxy). One at a time, main
// thread only. Honours SDL_VIDEODRIVER (set it to "offscreen" for a window without a display:
// EGL on llvmpipe). Events are not handled here: engine/input pumps SDL's queue; the size is
// read from SDL on each call, so it follows resizes once the events have been pumped.
//
// Closing the window (close() or the destructor) shuts the Renderer down first, since its GL
// objects die with the context.
#include <string>

struct SDL_Window;

namespace engine {

class GraphicsWindow {
public:
    GraphicsWindow() = default;
    ~GraphicsWindow() { close(); }
    GraphicsWindow(const GraphicsWindow&) = delete;
    GraphicsWindow& operator=(const GraphicsWindow&) = delete;

    /// Opens a resizable window of `width` x `height` (screen units) with a current GLES 3.0
    /// context (24-bit depth, 8-bit stencil, double-buffered). Returns false with a one-line
    /// reason in `why` (no display, no GLES 3 context) and leaves nothing open.
    bool open(const std::string& title, int width, int height, bool vsync, std::string& why);
    void close();
    /// Gives the window a new size in screen units (a browser page that changed shape); the
    /// drawable follows at the screen's density.
    void resize(int width, int height);
    /// Shows the frame drawn (call Renderer::screenshot before this).
    void swap();
    bool isOpen() const { return m_window != nullptr; }

    /// Drawable size in pixels (differs from the window size on high-density screens); 0 closed.
    int width() const;
    int height() const;

    /// The SDL_Window*, for the input unit and the platform layer.
    void* nativeWindow() const { return m_window; }

private:
    ::SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ownsVideo = false;
};

}  // namespace engine
