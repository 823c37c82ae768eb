/*
 * Draws a frame in three steps: beginFrame() resets the counters and the viewport, drawScene()
 * draws the 3D picture, and endFrame() applies the camera's screen material and then the UI on
 * top. drawScene() builds the camera matrices, collects the visible parts, packs them into one
 * instance array with a list of Draw ranges over it, and lets drawPasses() run that list once for
 * each pass. The passes share depth, stencil and blend state, so their order matters. init() needs
 * a current GL context and has to succeed first; until then the drawing methods return early.
 * Program and vertex array binds go through a small cache that skips repeats.
 */
#include "engine/render/Renderer.h"

// epoxy before SDL, which may pull in GL headers of its own.
#include "engine/render/Gl.h"
// clang-format off
#include <SDL.h>
// clang-format on
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/GlShader.h"
#include "engine/render/GltfIo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/VertexLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
/// A contact shadow's caster this far below its floor (metres) sinks through it (a walkable
/// mesh may lie a few centimetres off the floor), and this much farther its shadow is gone.
constexpr float kShadowSinkFrom = 0.1f, kShadowSink = 0.15f;
constexpr float kPi = std::numbers::pi_v<float>;
// The uniform buffer slot where the programs' "Frame" block and m_frameUbo meet. Both sides have
// to use the same number, or the shaders would not see the camera and light.
constexpr GLuint kFrameBinding = 0;

/// Column-major 4x4 product a * b.
void mul(const float a[16], const float b[16], float out[16]) {
    // Writes out while still reading a and b, so out must be a different array from both. Element
    // (row 1, column 3) lands in out[13] and is the sum of a[k * 4 + 1] * b[12 + k].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

}  // namespace

Renderer& Renderer::get() {
    static Renderer r;
    return r;
}

// Makes no GL calls, so the renderer may exist before a context does; init() does that part. The
// reserves spare the first frames the repeated growth of these lists.
Renderer::Renderer() {
    // The x-ray pass looks this name up each time it runs. With no entry it would get alpha 0 from
    // globalColor() and blend in nothing.
    m_globals.emplace_back("_XRayColor", Color{0, 1, 1, 0.375f});
    m_palettes.reserve(size_t{12} * kMaxSkinJoints * 32);
    m_shadows.reserve(128);
    m_opaque.reserve(1024);
    m_outline.reserve(256);
    m_transparent.reserve(256);
    m_instances.reserve(1536);
    m_draws.reserve(256);
}

void Renderer::setGlobalColor(std::string_view name, const Color& c) {
    for (auto& [n, v] : m_globals)
        if (n == name) {
            v = c;
            return;
        }
    m_globals.emplace_back(std::string(name), c);
}

Color Renderer::globalColor(std::string_view name) const {
    for (auto& [n, v] : m_globals)
        if (n == name) return v;
    // An unknown name gives transparent black, not an error.
    return {0, 0, 0, 0};
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool Renderer::init(std::string& why) {
    // A second call after a success changes nothing. The failures further down go through
    // shutdown(), which drops what was made so far and leaves m_ready false.
    if (m_ready) return true;
    if (!SDL_GL_GetCurrentContext() || gl::contextVersion() < 30) {
        why = "no OpenGL ES 3.0 context is current";
        return false;
    }
    // Programs.
    auto link = [&](Program& p, const char* name, const char* vertex, const char* defines) {
        p.id = linkProgram(name, vertex, shaders::kSceneFragment, defines, why);
        if (!p.id) return false;
        p.uMode = glGetUniformLocation(p.id, "uMode");
        p.uColor = glGetUniformLocation(p.id, "uColor");
        glUniformBlockBinding(p.id, glGetUniformBlockIndex(p.id, "Frame"), kFrameBinding);
        // glUniform1i acts on the program in use, hence the bind. The sampler's unit is kept by
        // the program, so setting it once here is enough; a variant without uTex reports -1 and is
        // passed over.
        glUseProgram(p.id);
        if (GLint tex = glGetUniformLocation(p.id, "uTex"); tex >= 0) glUniform1i(tex, 0);
        return true;
    };
    static const char* const kLitNames[3] = {"scene", "scene-textured", "scene-flat"};
    static const char* const kModelNames[3] = {"model", "model-textured", "model-flat"};
    static const char* const kPatternNames[shaders::kPatternCount] = {"model-boards", "model-tiles"};
    // The index has a meaning shared with runDraw(): 0 is the plain program, 1 the textured one, 2
    // the flat one. The name tables and the shader variants must keep that order.
    for (int i = 0; i < 3; ++i)
        if (!link(m_lit[i], kLitNames[i], shaders::kSceneVertex, shaders::kSceneVariants[i]) ||
            !link(m_model[i], kModelNames[i], shaders::kModelVertex, shaders::kSceneVariants[i])) {
            shutdown();
            return false;
        }
    for (int i = 0; i < shaders::kPatternCount; ++i)
        if (!link(m_pattern[i], kPatternNames[i], shaders::kModelVertex, shaders::kPatternVariants[i])) {
            shutdown();
            return false;
        }
    m_patternQuad = makePatternQuad();
    m_fill.id = linkProgram("fill", shaders::kFillVertex, shaders::kFillFragment, "", why);
    if (!m_fill.id) {
        shutdown();
        return false;
    }
    m_fill.uColor = glGetUniformLocation(m_fill.id, "uColor");
    m_shadow.id = linkProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, "", why);
    if (!m_shadow.id) {
        shutdown();
        return false;
    }
    m_shadow.uColor = glGetUniformLocation(m_shadow.id, "uColor");
    glUniformBlockBinding(m_shadow.id, glGetUniformBlockIndex(m_shadow.id, "Frame"), kFrameBinding);
    glGenVertexArrays(1, &m_shadowVao);
    glGenBuffers(1, &m_shadowVbo);
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    // Three vec4 attributes at byte offsets 0, 16 and 32 of a ShadowInstance. The divisor of 1
    // advances them once an instance, so the four corners of one shadow read the same record.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                              reinterpret_cast<void*>(size_t{a} * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    m_shadowCapacity = 0;

    // Buffers.
    glGenBuffers(1, &m_frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, m_frameUbo);
    // Only the size is set here; drawPasses() fills the buffer each frame. FrameBlock must match
    // the layout of the shaders' "Frame" block byte for byte.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, m_frameUbo);
    glGenBuffers(1, &m_instanceVbo);
    m_instanceCapacity = 0;
    // Has no attributes enabled. The full-screen triangle of multiplyPicture() is drawn with it,
    // as it reads no vertex buffer.
    glGenVertexArrays(1, &m_emptyVao);

    // Primitive meshes, one VAO each; the instance attributes are pointed per draw.
    for (int k = 0; k < kPrimitiveKindCount; ++k)
        for (int lod = 0; lod < kPrimitiveLodCount; ++lod) {
            // The box ignores its level of detail, but it still gets a mesh at each one, so that
            // m_meshes[kind][lod] can be drawn for every pair: 5 kinds by 3 levels, 15 vertex
            // arrays.
            MeshData data = buildPrimitiveMesh(static_cast<PrimitiveKind>(k), lod);
            GpuMesh& m = m_meshes[k][lod];
            m.indexCount = static_cast<int>(data.indices.size());
            m.triangles = data.triangleCount();
            glGenVertexArrays(1, &m.vao);
            glBindVertexArray(m.vao);
            glGenBuffers(1, &m.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &m.ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            pointAttributes(meshVertexLayout());
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
            // Slots 3 to 7 hold the instance's three matrix rows, colour and parameters. Models
            // use 8 to 12 for the same data, so the two halves of runDraw() point different slots.
            enableInstanceAttributes(3, 5);
        }
    // The code-filled meshes: their own streamed buffers, the instance attributes left as
    // constants (set before each draw).
    glGenVertexArrays(1, &m_dynamic.vao);
    glBindVertexArray(m_dynamic.vao);
    glGenBuffers(1, &m_dynamic.vbo);
    glGenBuffers(1, &m_dynamic.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynamic.vbo);
    // This binding is stored in m_dynamic.vao. drawDynamicMeshes() relies on it: it fills the
    // element buffer after binding just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_dynamic.ibo);
    pointAttributes(meshVertexLayout());
    glBindVertexArray(0);

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    m_softwareRaster = name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos ||
                       name.find("SwiftShader") != name.npos;

    m_textures.init();
    if (!m_ui.initGl(&m_textures, why)) {
        shutdown();
        return false;
    }
    m_ready = true;
    return true;
}

// Also serves as the clean-up of a failed init(), so each object may or may not exist yet and is
// tested for 0. The ids are reset as they go, which lets a second call or a new init() follow. The
// GL context still has to be current.
void Renderer::shutdown() {
    m_ui.shutdownGl();
    m_textures.clear();
    m_modelGpu.clear();
    m_warmModel.reset();
    auto drop = [](GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = {};
    };
    for (auto& lods : m_meshes)
        for (GpuMesh& m : lods) drop(m);
    drop(m_dynamic);
    auto dropProgram = [](Program& p) {
        if (p.id) glDeleteProgram(p.id);
        p = {};
    };
    for (Program* p : {&m_lit[0], &m_lit[1], &m_lit[2], &m_model[0], &m_model[1], &m_model[2], &m_fill, &m_shadow})
        dropProgram(*p);
    for (Program& p : m_pattern) dropProgram(p);
    m_patternQuad.reset();
    if (m_frameUbo) glDeleteBuffers(1, &m_frameUbo);
    if (m_instanceVbo) glDeleteBuffers(1, &m_instanceVbo);
    if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
    if (m_shadowVao) glDeleteVertexArrays(1, &m_shadowVao);
    if (m_shadowVbo) glDeleteBuffers(1, &m_shadowVbo);
    for (SkinSlot& slot : m_skinSlots)
        if (slot.vbo) glDeleteBuffers(1, &slot.vbo);
    m_skinSlots.clear();
    m_frameUbo = m_instanceVbo = m_emptyVao = m_shadowVao = m_shadowVbo = 0;
    m_shadowCapacity = 0;
    m_instanceCapacity = 0;
    m_ready = false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void Renderer::beginFrame(int width, int height) {
    // Negative sizes become 0, and drawScene(), endFrame() and readPixels() do nothing at size 0.
    // This also keeps the aspect ratio from dividing by a height of 0.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_stats = {};
    m_sceneDrawn = false;
    m_ui.begin(m_width, m_height);
    if (!m_ready) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
}

// glClear obeys the scissor box and the write masks, so they are opened first; a depth mask left
// off by a blended pass would otherwise keep the old depth. The stencil goes to 0, the value the
// x-ray marking starts from. The colour's own alpha is ignored and 1 is written.
void Renderer::clear(const Color& c) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

Vec3 Renderer::lightDirection() {
    GameObject* light = m_light.get();
    // The light found last time is kept as long as it is active, not being destroyed and still
    // bears the name; otherwise it is searched for again, and without one the look's default
    // angles are used.
    if (!light || !light->activeInHierarchy() || light->isDestroying() || light->name() != "DLight") {
        light = GameObject::find("DLight");
        m_light = light;
    }
    Vec3 d = light ? light->transform().forward() : Quat::fromEuler(m_look.defaultLightEuler).rotate({0, 0, 1});
    d = d.normalized();
    // Points the way the light travels. A direction without length falls back to straight down, so
    // that the shaders do not get a zero vector.
    return d.sqrLength() > 0 ? d : Vec3{0, -1, 0};
}

void Renderer::useProgram(Program& p, bool unlit, bool override) {
    if (m_boundProgram != p.id) {
        glUseProgram(p.id);
        m_boundProgram = p.id;
        ++m_stats.stateChanges;
    }
    const float mode[2] = {unlit ? 1.0f : 0.0f, override ? 1.0f : 0.0f};
    // A uniform's value belongs to its program, so the last mode sent is remembered in each
    // Program and survives a switch to another one. A negative location means that the program has
    // no such uniform.
    if (p.uMode >= 0 && (p.mode[0] != mode[0] || p.mode[1] != mode[1])) {
        glUniform4f(p.uMode, mode[0], mode[1], 0, 0);
        p.mode[0] = mode[0], p.mode[1] = mode[1];
        ++m_stats.stateChanges;
    }
}

void Renderer::bindVertexArray(unsigned vao) {
    if (m_boundVao == vao) return;
    glBindVertexArray(vao);
    m_boundVao = vao;
    ++m_stats.stateChanges;
}

void Renderer::forgetBinds() {
    // The two "unknown" values differ for a reason: no linked program has id 0, but vertex array 0
    // is a real request (drawPasses() ends with it), so ~0u stands for no known binding there.
    // drawScene() calls this first because other code binds through GL directly.
    m_boundProgram = 0;
    m_boundVao = ~0u;
}

void Renderer::runDraw(const Draw& d, const Color* override, bool unlit) {
    if (d.mesh) {
        const GpuModelMesh& g = *d.mesh;
        // An override colour or an unlit draw needs only the shape, so the texture and the pattern
        // are left out. Otherwise a pattern wins over a texture, and a texture over flat shading.
        const bool textured = d.texture != 0 && !override && !unlit;
        const bool painted = d.pattern >= 0 && !override && !unlit;
        Program& p = painted ? m_pattern[d.pattern] : m_model[textured ? 1 : d.flat ? 2 : 0];
        useProgram(p, unlit, override);
        if (override) glUniform4f(p.uColor, override->r, override->g, override->b, override->a);
        if (textured) glBindTexture(GL_TEXTURE_2D, d.texture);
        bindVertexArray(g.vao);
        const bool posed = d.skinSlot >= 0;
        if (posed) {
            // The posed positions and normals from this frame's skinning, the rest from the mesh.
            SkinSlot& slot = m_skinSlots[static_cast<size_t>(d.skinSlot)];
            // Skinning waits until a draw really needs the slot.
            if (slot.pending) poseSkin(slot);
            glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
            // The posed buffer holds six floats a vertex, position then normal: a stride of 24
            // bytes with the normal at byte 12. It must keep the mesh's vertex order, since the
            // indices and the other attributes still come from the mesh.
            glVertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        // OpenGL ES 3.0 has no draw call with a base instance, so the range's start goes into the
        // attribute pointers. With d.first at 10, instance 0 of this draw reads record 10 of the
        // shared buffer.
        const size_t base = static_cast<size_t>(d.first) * sizeof(Instance);
        constexpr GLsizei stride = sizeof(Instance);
        for (GLuint a = 0; a < 3; ++a)
            glVertexAttribPointer(
                kAttrInstance + a, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(base + offsetof(Instance, row) + size_t{a} * 4 * sizeof(float)));
        glVertexAttribPointer(kAttrInstance + 3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(kAttrInstance + 4, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, params)));
        // The index type has to follow wideIndices, which ModelGpu::get() set when it chose
        // between 16-bit and 32-bit storage.
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, g.wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                nullptr, d.count);
        if (posed) {
            // The mesh's VAO keeps its own buffer for the next draw of the rest pose.
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glVertexAttribPointer(kAttrPos, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                  reinterpret_cast<void*>(offsetof(ModelVertex, pos)));
            glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                                  reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
        }
        ++m_stats.drawCalls;
        m_stats.triangles += g.triangles * d.count;
        return;
    }
    // Without a model mesh the draw is a primitive, taken by kind and level of detail. The steps
    // mirror those above, with instance slots 3 to 7 and 16-bit indices throughout.
    const GpuMesh& mesh = m_meshes[static_cast<int>(d.kind)][d.lod];
    const bool textured = d.texture != 0 && !override && !unlit;
    // Untextured boxes are flat-shaded anyway (one normal a face): without interpolated
    // colour a CPU rasteriser spends less a pixel on the large floors and walls.
    Program& p = m_lit[textured ? 1 : d.kind == PrimitiveKind::Box ? 2 : 0];
    useProgram(p, unlit, override);
    if (override) glUniform4f(p.uColor, override->r, override->g, override->b, override->a);
    if (textured) glBindTexture(GL_TEXTURE_2D, d.texture);
    bindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const size_t base = static_cast<size_t>(d.first) * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint a = 0; a < 3; ++a)
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, row) + size_t{a} * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, d.count);
    ++m_stats.drawCalls;
    m_stats.triangles += mesh.triangles * d.count;
}

void Renderer::drawScene() {
    if (!m_ready || m_width <= 0 || m_height <= 0) return;
    // Set before the camera is looked up: without a camera the picture is still cleared here, and
    // endFrame() need not do it again.
    m_sceneDrawn = true;
    forgetBinds();
    Camera* cam = Camera::main();
    clear(cam ? cam->clearColor : m_look.noCameraClear);
    if (!cam) return;

    // 1. Camera and light: the view looks along the camera's +Z (left-handed, Y up).
    const Transform& ct = cam->transform();
    const Vec3 eye = ct.position(), r = ct.right(), u = ct.up(), f = ct.forward();
    // Column-major, so each group of four is a column and the camera's axes r, u and f form the
    // rows. The last column moves the eye to the origin: with the eye at (0, 0, -10) looking along
    // +Z, the world's origin gets view z = 10, positive in front.
    const float view[16] = {r.x,
                            u.x,
                            f.x,
                            0,
                            r.y,
                            u.y,
                            f.y,
                            0,
                            r.z,
                            u.z,
                            f.z,
                            0,
                            -Vec3::dot(r, eye),
                            -Vec3::dot(u, eye),
                            -Vec3::dot(f, eye),
                            1};
    // The near plane stays above 0 and the far plane beyond it, so neither the division by fa - n
    // nor the one by depth breaks on odd camera settings.
    const float n = std::max(cam->nearClip, 1e-4f), fa = std::max(cam->farClip, n + 1e-3f);
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    cam->aspect = aspect;
    const float fov = cam->drawnFieldOfView() * kPi / 180.0f;
    // The vertical scale: a field of view of 60 degrees gives 1 / tan(30) = 1.732, and at 16:9 the
    // horizontal scale is that over 1.778, about 0.974.
    const float fy = 1.0f / std::tan(fov * 0.5f);
    // The 1 in the third column copies view z into clip w, as depth grows forwards here. Depth
    // runs from -1 at the near plane to 1 at the far one: with n = 1 and fa = 3 the terms are 2
    // and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
    const float proj[16] = {
        fy / aspect, 0, 0, 0, 0, fy, 0, 0, 0, 0, (fa + n) / (fa - n), 1, 0, 0, -2 * fa * n / (fa - n), 0};
    FrameBlock frame{};
    mul(proj, view, frame.viewProj);
    const Vec3 ld = lightDirection();
    frame.lightDir[0] = ld.x;
    frame.lightDir[1] = ld.y;
    frame.lightDir[2] = ld.z;
    copyColor(frame.lightColor, m_look.light);
    copyColor(frame.sky, m_look.sky);
    copyColor(frame.ground, m_look.ground);

    // 2. What to draw (culled by the view), sorted into batches, and one upload of every instance.
    View v{eye, r, u, f, n, fa, {}, 0};
    const float tanY = std::tan(fov * 0.5f), tanX = tanY * aspect;
    // Side planes through the eye, as factors for x (first two) or y (last two) and for z. ix and
    // iy make them unit length, so the sum is a distance, positive outside. With tanX = 0.75, ix
    // is 0.8, and a point at x = 3, z = 2 lies 0.8 * 3 - 0.6 * 2 = 1.2 outside the right plane.
    const float ix = 1.0f / std::sqrt(1 + tanX * tanX), iy = 1.0f / std::sqrt(1 + tanY * tanY);
    const float planes[4][2] = {{ix, -tanX * ix}, {-ix, -tanX * ix}, {iy, -tanY * iy}, {-iy, -tanY * iy}};
    std::memcpy(v.planes, planes, sizeof planes);
    // Pixels covered by one unit at depth 1; divide by the depth for other distances. A picture
    // 1080 high with a 90 degree view gives 540, so a unit at depth 10 covers 54 pixels.
    v.pixelsPerUnit = static_cast<float>(m_height) * 0.5f / tanY;
    gather(v);
    gatherShadows(v, ld);
    // Draws refer to instances by position, so both lists are emptied together and refilled from
    // the sorted lists. drawPasses() keeps the order they get here, which for transparent parts is
    // the order of blending.
    m_instances.clear();
    m_draws.clear();
    addDraws(Pass::Opaque, m_opaque, true);
    addDraws(Pass::Outline, m_outline, false);
    addDraws(Pass::Transparent, m_transparent, false);
    drawPasses(frame);
}

void Renderer::drawPasses(const FrameBlock& frame) {
    glBindBuffer(GL_UNIFORM_BUFFER, m_frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof frame, &frame);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, m_frameUbo);
    // With no instances there is nothing to upload, and only the code-filled meshes are left to
    // draw. The state is then put back as at the method's end.
    if (m_instances.empty()) {
        drawDynamicMeshes();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const size_t bytes = m_instances.size() * sizeof(Instance);
    // The capacity only grows until shutdown(), so the store keeps one size once the largest frame
    // has been seen.
    m_instanceCapacity = std::max(bytes, m_instanceCapacity);
    // A fresh store each frame, so the upload never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());
    // The programs' uTex reads unit 0, so the texture binds in runDraw() have to land there.
    glActiveTexture(GL_TEXTURE0);

    softwareFlush();
    // 3. Opaque parts: the background (floors, walls) first, then the others, then x-ray ones,
    // marking the stencil where they are seen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Counter-clockwise is the front, matching how the primitive meshes are wound.
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    bool stencil = false, marking = false, background = false;
    for (const Draw& d : m_draws) {
        if (d.pass != Pass::Opaque && d.pass != Pass::OpaqueXRay) continue;
        // The raster threads fill the floor and walls while this thread bins the rest.
        if (background && !d.background) softwareFlush();
        background = d.background;
        const bool xrayDraw = d.pass == Pass::OpaqueXRay;
        // The stencil test is switched only where the kind of draw changes. X-ray parts must come
        // after the ordinary ones: a part drawn later in front of them would leave their mark in
        // place, and the x-ray pass would skip those pixels.
        if (xrayDraw != marking) {
            marking = xrayDraw;
            stencil = stencil || xrayDraw;
            if (marking) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                // Writes 1 only where the depth test passes, that is where the part is seen at
                // this moment.
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
        }
        // No flush a draw: in paired runs it made the frame no faster (ratios 0.86 to 1.10).
        runDraw(d, nullptr, false);
    }

    // 4. Contact shadows on the floor, under what stands on it (the depth test keeps them off it).
    glDisable(GL_STENCIL_TEST);
    drawShadows();

    // 5. Glow outlines: the back faces of a slightly larger hull, unlit, blended.
    glEnable(GL_BLEND);
    // Set in full, since drawShadows() leaves blending off and uses another alpha rule. Depth
    // writes stay off from here to the end of the blended passes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // With front faces culled, the hull's inside is drawn behind the part itself. The part's own
    // depth hides the middle, and a rim around the silhouette remains.
    glCullFace(GL_FRONT);
    for (const Draw& d : m_draws)
        if (d.pass == Pass::Outline) runDraw(d, nullptr, true);
    glCullFace(GL_BACK);

    // 6. X-ray: where an x-ray part is hidden behind other geometry (depth greater) and no
    // x-ray part is seen (stencil), once per pixel (the stencil is marked as it goes).
    if (stencil) {
        const Color xc = globalColor("_XRayColor");
        glEnable(GL_STENCIL_TEST);
        // A pixel is drawn while its stencil is not 1 and is then set to 1, so overlapping limbs
        // tint it once. With the default alpha of 0.375, two layers would otherwise cover about 61
        // percent instead of 37.5.
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glDepthFunc(GL_GREATER);
        for (const Draw& d : m_draws)
            if (d.pass == Pass::OpaqueXRay)
                runDraw({Pass::XRay, d.kind, d.lod, 0, d.first, d.count, d.mesh, d.skinSlot, false}, &xc, true);
        // The transparent pass needs the usual depth test again; with GL_GREATER it would draw
        // only what is hidden.
        glDepthFunc(GL_LESS);
        glDisable(GL_STENCIL_TEST);
    }

    // 7. Transparent parts, back to front, without depth writes.
    for (const Draw& d : m_draws)
        if (d.pass == Pass::Transparent) runDraw(d, nullptr, false);

    drawDynamicMeshes();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Unbinding keeps a later element buffer bind from changing the vertex array of the last mesh
    // drawn.
    bindVertexArray(0);
    softwareFlush();
}

void Renderer::gatherShadows(const View& v, const Vec3& lightDir) {
    m_shadows.clear();
    // Shadows fall a little away from the light, along the floor.
    Vec3 shift{lightDir.x, 0, lightDir.z};
    // Only the horizontal part of the light's direction counts. Light from straight above has
    // none, and its shadows are not shifted.
    shift = shift.sqrLength() > 1e-8f ? shift.normalized() * m_look.shadowShift : Vec3{};
    for (ContactShadow* s : ContactShadow::active()) {
        if (!s->isActiveAndEnabled()) continue;
        const Transform& t = s->transform();
        const Vec3 scale = t.lossyScale();
        const Quat rot = t.rotation();
        const Vec3 at = t.position() + rot.rotate(Vec3::scale(scale, s->offset));
        // Higher above the floor: fainter and a little wider. Sinking through it (a flipped
        // piece whose collider is gone): gone within a few centimetres, with what casts it.
        const float rise = std::max(at.y - s->ground, 0.0f), sunk = std::max(s->ground - kShadowSinkFrom - at.y, 0.0f);
        // A caster 0.75 m above its floor gets a fade of 0.5 and a size factor of 1.225. Rising
        // further never fades it below 0.25 nor widens it beyond 1.6. One 0.2 m below the floor is
        // 0.1 past the allowance and keeps a third of its strength; at 0.25 m it is gone.
        const float fade =
                        std::clamp(1.0f - rise / 1.5f, 0.25f, 1.0f) * std::clamp(1.0f - sunk / kShadowSink, 0.0f, 1.0f),
                    grow = 1.0f + 0.3f * std::min(rise, 2.0f);
        if (fade <= 0) continue;
        // Half extents on the floor: size.x runs along the object's x and size.y along its z. The
        // absolute value keeps mirrored objects, whose scale is negative, from being dropped by
        // the next test.
        const float hx = std::fabs(0.5f * s->size.x * scale.x) * grow,
                    hz = std::fabs(0.5f * s->size.y * scale.z) * grow;
        if (hx <= 0 || hz <= 0) continue;
        // The shadow turns with the object about the vertical alone. An object whose forward
        // points straight up or down has no heading left, and +Z takes its place.
        Vec3 f = rot.rotate({0, 0, 1});
        f.y = 0;
        f = f.sqrLength() > 1e-8f ? f.normalized() : Vec3{0, 0, 1};
        // Just above the floor and its rugs (1 cm high).
        const Vec3 centre{at.x + shift.x, s->ground + 0.013f, at.z + shift.z};
        float z = 0;
        // The corner of a square lies 1.414 half extents from its centre, so 1.5 covers the whole
        // shadow at any turn.
        if (!visible(v, centre, std::max(hx, hz) * 1.5f, z)) continue;
        ShadowInstance in{};
        // The heading has no y, so its x and z fit into the spare fourth places of a and b. The
        // layout has to agree with the three attributes set up in init().
        in.a[0] = centre.x, in.a[1] = centre.y, in.a[2] = centre.z, in.a[3] = f.x;
        in.b[0] = hx, in.b[1] = hz, in.b[2] = std::clamp(s->softness, 0.05f, 1.0f), in.b[3] = f.z;
        in.c[0] = std::clamp(s->opacity, 0.0f, 1.0f) * fade, in.c[1] = s->round ? 1.0f : 0.0f;
        m_shadows.push_back(in);
    }
}

void Renderer::drawShadows() {
    if (m_shadows.empty()) return;
    const size_t bytes = m_shadows.size() * sizeof(ShadowInstance);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowVbo);
    m_shadowCapacity = std::max(bytes, m_shadowCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_shadowCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_shadows.data());
    glEnable(GL_BLEND);
    // The alpha factors leave the picture's own alpha as it was. The depth test is still on from
    // the opaque pass, so nearer parts hide the shadows.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    useProgram(m_shadow, false, false);
    glUniform4f(m_shadow.uColor, m_look.shadow.r, m_look.shadow.g, m_look.shadow.b, 1);
    bindVertexArray(m_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(m_shadows.size()));
    ++m_stats.drawCalls;
    m_stats.triangles += 2 * static_cast<int>(m_shadows.size());
    // Puts back the culling, depth writes and blending that were in force before, so the caller
    // sees the same state whether or not there were shadows.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    softwareFlush();
}

// Sets the state in full because drawDynamicMeshes() is reached by two ways: after the transparent
// pass, or straight away when the frame has no instances. Culling is off, so a sheet shows from
// both sides; depth is tested but not written.
void Renderer::beginDynamicMeshes() {
    glBindBuffer(GL_UNIFORM_BUFFER, m_frameUbo);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, m_frameUbo);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::drawDynamicMeshes() {
    const auto& meshes = DynamicMesh::activeMeshes();
    if (meshes.empty()) return;
    beginDynamicMeshes();
    Program& p = m_lit[0];
    bindVertexArray(m_dynamic.vao);
    for (DynamicMesh* mesh : meshes) {
        if (!mesh->isActiveAndEnabled() || mesh->indices.size() < 3 || mesh->vertices.empty()) continue;
        const MeshRenderer* r = mesh->gameObject().getComponent<MeshRenderer>();
        if (!r || !r->isActiveAndEnabled()) continue;
        const Material& m = r->material();
        const Color c = m.tint();
        if (c.a <= 0.0f) continue;
        m_dynamicVertices.clear();
        // Code-filled meshes bring positions only. The rest is filler for the shared vertex
        // layout: cap 0, a normal pointing up and texture coordinates of 0. The draw below is
        // unlit, so no shading hangs on that normal.
        for (const Vec3& v : mesh->vertices) m_dynamicVertices.push_back({v.x, v.y, v.z, 0, 0, 1, 0, 0, 0});
        // Indices past the vertices would read outside the buffer: such a mesh is skipped.
        bool bad = false;
        for (uint16_t i : mesh->indices) bad = bad || i >= m_dynamicVertices.size();
        if (bad) continue;
        glBindBuffer(GL_ARRAY_BUFFER, m_dynamic.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_dynamicVertices.size() * sizeof(MeshVertex)),
                     m_dynamicVertices.data(), GL_STREAM_DRAW);
        // Rounds down to whole triangles: 8 indices draw 6.
        const size_t count = mesh->indices.size() / 3 * 3;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint16_t)), mesh->indices.data(),
                     GL_STREAM_DRAW);
        // The object's world matrix as the constant instance rows (primitive space is local space
        // here: the capsule proportion 0.5 leaves y as it is).
        const Transform& t = mesh->transform();
        const Quat rot = t.rotation();
        const Vec3 pos = t.position(), scale = t.lossyScale();
        // The object's scaled axes are the columns of its world matrix. The attributes below take
        // rows, so each gathers one coordinate of the three axes, with the position in the fourth
        // place.
        const Vec3 ax[3] = {rot.rotate({scale.x, 0, 0}), rot.rotate({0, scale.y, 0}), rot.rotate({0, 0, scale.z})};
        // These constants belong to the context and not to the vertex array, and they take effect
        // because slots 3 to 7 are not enabled in m_dynamic.vao. Each mesh has to set them anew.
        glVertexAttrib4f(3, ax[0].x, ax[1].x, ax[2].x, pos.x);
        glVertexAttrib4f(4, ax[0].y, ax[1].y, ax[2].y, pos.y);
        glVertexAttrib4f(5, ax[0].z, ax[1].z, ax[2].z, pos.z);
        glVertexAttrib4f(6, c.r, c.g, c.b, c.a);
        glVertexAttrib4f(7, 0.5f, 0, 0, 0);
        useProgram(p, true, true);
        glUniform4f(p.uColor, c.r, c.g, c.b, c.a);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, nullptr);
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<int>(count / 3);
    }
    // The passes of drawPasses() count on GL_LESS, so the GL_LEQUAL used here is undone.
    glDepthFunc(GL_LESS);
}

void Renderer::softwareFlush() {
    // llvmpipe bins a whole scene on this thread before its raster threads start; flushing
    // after each batch lets them rasterise while the next is binned (about a quarter off the
    // frame). A tiling GPU would split its render pass instead, so only software does it.
    if (m_softwareRaster) glFlush();
}

void Renderer::screenPass() {
    Camera* cam = Camera::main();
    const ScreenMaterial* sm = cam ? cam->gameObject().getComponent<ScreenMaterial>() : nullptr;
    if (!sm || !sm->isActiveAndEnabled()) return;
    const float k = sm->factor();
    // Multiplying by 1 would change nothing, so the full-screen blend is saved.
    if (k != 1.0f) multiplyPicture(k);
}

void Renderer::multiplyPicture(float k) {
    // The picture times k, by blending (no copy of the picture needed): dst * src for k <= 1,
    // dst * src + dst for k > 1.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    float s = k;
    // With k = 0.25 the source is 0.25 and each pixel becomes dst * 0.25. With k = 1.5 the source
    // is 0.5 and the sum is dst * 0.5 + dst. On a normalised colour buffer the source is clamped
    // to 1, so values of k above 2 brighten no more than 2 does.
    if (k <= 1.0f) {
        glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE);
        s = k - 1.0f;
    }
    useProgram(m_fill, false, false);
    glUniform4f(m_fill.uColor, s, s, s, 1);
    bindVertexArray(m_emptyVao);
    // One triangle from three vertices without attributes. The picture's alpha is kept by both
    // blend rules.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    bindVertexArray(0);
    ++m_stats.drawCalls;
    ++m_stats.triangles;
    glDisable(GL_BLEND);
}

void Renderer::endFrame() {
    if (!m_ready || m_width <= 0 || m_height <= 0) return;
    // A frame without drawScene() would otherwise show whatever the buffer still holds.
    if (!m_sceneDrawn) clear(m_look.noCameraClear);
    // Runs before the UI is flushed, so the screen material changes the 3D picture and leaves the
    // UI at full brightness.
    screenPass();
    m_ui.flush(m_stats);
}

bool Renderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!m_ready || m_width <= 0 || m_height <= 0) return false;
    width = m_width;
    height = m_height;
    const size_t row = static_cast<size_t>(width) * 4;
    // GL fills this scratch buffer bottom row first and the loop below copies it flipped: in a
    // picture 3 high, output row 0 comes from row 2. It is a member, so repeated reads can reuse
    // its memory.
    m_readback.resize(row * static_cast<size_t>(height));
    rgba.resize(m_readback.size());
    while (glGetError() != GL_NO_ERROR) {}  // only the read's own errors count below
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_readback.data());
    // GL's rows start at the bottom.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &m_readback[static_cast<size_t>(height - 1 - y) * row], row);
    // Blending may leave any alpha in the framebuffer; the result is made opaque so that a saved
    // picture shows no holes.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // On a GL error the result is false although the sizes and rgba have already been changed, so
    // callers should look at the return value first.
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::screenshot(const std::string& pngPath) {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return false;
    // The pixels are tightly packed, so a row is w * 4 bytes, and row 0 is already the top one as
    // PNG expects. stb returns 0 on failure.
    return stbi_write_png(pngPath.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

void Renderer::finish() {
    // Blocks until the GPU has carried out everything sent so far; without a successful init() it
    // does nothing.
    if (m_ready) glFinish();
}

}  // namespace engine
