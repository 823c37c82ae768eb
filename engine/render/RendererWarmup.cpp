// Renderer::warmUp and warmUpStep: the ways a frame draws, each once, out of sight.
#include "engine/render/Gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/render/GltfIo.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
/// A triangle as a skinned model mesh (all on joint 0): drawn at rest and posed.
std::shared_ptr<ModelAsset> warmModel() {
    auto asset = std::make_shared<ModelAsset>();
    ModelMesh mesh;
    mesh.name = "warm";
    mesh.skinned = true;
    for (int i = 0; i < 3; ++i) {
        ModelVertex v;
        v.pos[0] = i == 1 ? 0.01f : 0.0f;
        v.pos[1] = i == 2 ? 0.01f : 0.0f;
        v.normal[2] = 1;
        v.weights[0] = 255;
        mesh.vertices.push_back(v);
        mesh.indices.push_back(static_cast<uint32_t>(i));
    }
    asset->meshes.push_back(std::move(mesh));
    asset->meshNodes.push_back(-1);
    asset->computeBounds();
    return asset;
}
}  // namespace

namespace {
/// What a warm-up step draws: a scene pass with one kind of part, or one of the other draws.
enum class W { Part, Shadows, DynamicMesh, Darken, Brighten, Ui };
enum class In { Sphere, Box, Model, PosedModel };
/// The steps warmUp takes at once; warmUpStep takes the others.
constexpr size_t kFirstFrameSteps = 12 + shaders::kPatternCount;
}  // namespace

struct Renderer::WarmStep {
    W what = W::Part;
    Pass pass = Pass::Opaque;
    In input = In::Box;
    bool flat = false;       ///< a model's one colour a face
    unsigned uiTexture = 0;  ///< Ui: 0 white, 1 and 2 sides of a power of two and not, 3 the glyph atlas
    int pattern = -1;        ///< a model painted with a floor pattern
};

const std::vector<Renderer::WarmStep>& Renderer::warmSteps() {
    // What a scene's first frame draws, then what comes later: glows, x-ray, see-through parts,
    // code-filled meshes, the brightened picture. The parts are untextured ones: this game's
    // scene parts carry vertex colours, so a textured part's shaders are left to its first use.
    static const std::vector<WarmStep> steps = [] {
        std::vector<WarmStep> v;
        auto parts = [&v](Pass pass) {
            for (In input : {In::Sphere, In::Box, In::Model, In::PosedModel}) {
                v.push_back({W::Part, pass, input, false, 0});
                if (input == In::Model || input == In::PosedModel) v.push_back({W::Part, pass, input, true, 0});
            }
        };
        parts(Pass::Opaque);
        for (int p = 0; p < shaders::kPatternCount; ++p) v.push_back({W::Part, Pass::Opaque, In::Model, true, 0, p});
        v.push_back({W::Shadows});
        v.push_back({W::Darken});
        for (unsigned t = 0; t < 4; ++t) v.push_back({W::Ui, Pass::Opaque, In::Box, false, t});
        parts(Pass::Outline);
        parts(Pass::OpaqueXRay);
        parts(Pass::Transparent);
        v.push_back({W::DynamicMesh});
        v.push_back({W::Brighten});
        return v;
    }();
    return steps;
}

int Renderer::warmUp() {
    const auto t0 = std::chrono::steady_clock::now();
    const int draws = warm(0, kFirstFrameSteps);
    m_warmNext = kFirstFrameSteps;
    char line[128];
    std::snprintf(line, sizeof line, "render: %d draws warmed the shaders in %.0f ms (%zu later ones left)", draws,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(),
                  warmSteps().size() - m_warmNext);
    if (draws > 0) log::info(line);
    return draws;
}

bool Renderer::warmUpStep() {
    m_warmNext = std::max(m_warmNext, kFirstFrameSteps);
    if (m_warmNext >= warmSteps().size()) return false;
    const auto t0 = std::chrono::steady_clock::now();
    const bool first = m_warmNext == kFirstFrameSteps;
    warm(m_warmNext, m_warmNext + 1);
    ++m_warmNext;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    m_warmLaterMs = (first ? 0.0 : m_warmLaterMs) + ms;
    m_warmLaterLongestMs = std::max(first ? 0.0 : m_warmLaterLongestMs, ms);
    if (m_warmNext < warmSteps().size()) return true;
    char line[128];
    std::snprintf(line, sizeof line,
                  "render: every shader warmed (%zu later draws, one a frame: %.0f ms, at most %.0f)",
                  warmSteps().size() - kFirstFrameSteps, m_warmLaterMs, m_warmLaterLongestMs);
    log::info(line);
    return false;
}

int Renderer::warm(size_t from, size_t to) {
    if (!m_ready || m_width <= 0 || m_height <= 0) return 0;
    const RenderStats keep = m_stats;
    int draws = 0;
    forgetBinds();
    // One pixel of the back buffer, which the next frame clears whole.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);

    // The scene's parts, with shadows.
    if (!m_warmModel) m_warmModel = warmModel();
    const std::vector<GpuModelMesh>& gpu = m_modelGpu.get(m_warmModel, m_instanceVbo);
    m_palettes.assign(size_t{12} * kMaxSkinJoints, 0.0f);
    for (int j = 0; j < kMaxSkinJoints; ++j)
        for (int r = 0; r < 3; ++r) m_palettes[static_cast<size_t>(j) * 12 + static_cast<size_t>(r) * 5] = 1.0f;
    m_skinUsed = 0;
    m_instances.clear();
    m_draws.clear();
    m_shadows.clear();
    int posed = -1;
    for (size_t i = from; i < to; ++i) {
        const WarmStep& s = warmSteps()[i];
        if (s.what == W::Shadows) {
            ShadowInstance shadow{};
            shadow.b[0] = shadow.b[1] = 0.01f, shadow.b[2] = 0.5f, shadow.c[0] = 1.0f;
            m_shadows.push_back(shadow);
        }
        if (s.what != W::Part) continue;
        const bool model = s.input == In::Model || s.input == In::PosedModel;
        if (model && gpu.empty()) continue;
        if (s.input == In::PosedModel && posed < 0) posed = skinInto(m_warmModel->meshes[0], 0, 0.0f);
        Instance in{};
        for (int r = 0; r < 3; ++r) in.row[r][r] = 0.01f;
        in.color[0] = in.color[1] = in.color[2] = in.color[3] = 1.0f;
        in.params[0] = 0.5f;
        const PrimitiveKind kind = s.input == In::Sphere ? PrimitiveKind::Sphere : PrimitiveKind::Box;
        m_draws.push_back({s.pass, kind, 0, 0, static_cast<int>(m_instances.size()), 1, model ? &gpu[0] : nullptr,
                           s.input == In::PosedModel ? posed : -1, s.flat, s.pattern});
        m_instances.push_back(in);
    }
    if (!m_draws.empty() || !m_shadows.empty()) {
        FrameBlock frame{};
        for (int i = 0; i < 4; ++i) frame.viewProj[i * 5] = 1.0f;
        frame.lightDir[1] = -1.0f;
        drawPasses(frame);
        draws += m_stats.drawCalls - keep.drawCalls;
    }

    // The rest, one by one.
    unsigned textures[3] = {};
    for (size_t i = from; i < to; ++i) {
        const WarmStep& s = warmSteps()[i];
        if (s.what == W::DynamicMesh) {
            beginDynamicMeshes();
            bindVertexArray(m_dynamic.vao);
            const MeshVertex tri[3] = {
                {0, 0, 0, 0, 0, 1, 0, 0, 0}, {0.01f, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0.01f, 0, 0, 0, 1, 0, 0, 0}};
            const uint16_t order[3] = {0, 1, 2};
            glBindBuffer(GL_ARRAY_BUFFER, m_dynamic.vbo);
            glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof order, order, GL_STREAM_DRAW);
            const float rows[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 1}, {0.5f, 0, 0, 0}};
            for (GLuint a = 0; a < 5; ++a) glVertexAttrib4fv(3 + a, rows[a]);
            useProgram(m_lit[0], true, true);
            glUniform4f(m_lit[0].uColor, 1, 1, 1, 1);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            ++draws;
        } else if (s.what == W::Darken || s.what == W::Brighten) {
            multiplyPicture(s.what == W::Darken ? 0.5f : 1.5f);
            ++draws;
        } else if (s.what == W::Ui) {
            // Sprites as the texture cache makes them (mipmapped, repeating): a driver may
            // build a sampler for sides of a power of two and for others.
            unsigned& t = textures[s.uiTexture % 3];
            static const unsigned char kClear[4 * 2 * 3] = {};
            if (s.uiTexture == 1 || s.uiTexture == 2) t = TextureCache::upload(kClear, 2, s.uiTexture == 1 ? 2 : 3);
            m_ui.quadOfTexture({0, 0, 1, 1}, {1, 1, 1, 1}, t, s.uiTexture == 3);
        }
    }
    RenderStats ui;
    m_ui.flush(ui);
    draws += ui.drawCalls;

    glDisable(GL_SCISSOR_TEST);
    bindVertexArray(0);
    forgetBinds();
    for (unsigned t : textures)
        if (t) glDeleteTextures(1, &t);
    m_instances.clear();
    m_draws.clear();
    m_shadows.clear();
    m_palettes.clear();
    m_skinUsed = 0;
    m_stats = keep;
    return draws;
}

}  // namespace engine
