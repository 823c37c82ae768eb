#pragma once
// What the last frame drew (3D and 2D together). Reset by Renderer::beginFrame.
namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
};

}  // namespace engine
