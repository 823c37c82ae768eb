#pragma once
// What the last frame drew (3D and 2D together). Reset by Renderer::beginFrame.
namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// The 3D pass's program and vertex-layout binds and mode uniforms actually sent (a bind of
    /// what is bound already is skipped).
    int stateChanges = 0;
};

}  // namespace engine
