// Renderer::gather and its parts: the scene's renderers seen by a view, turned into instances,
// skinned poses and sorted draws for the frame.
#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/GltfIo.h"
#include "engine/render/Highlighter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/PoseSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

/// What the renderer needs to know about a renderer's ancestors, found in one walk up.
struct Ancestry {
    const Highlighter* glow = nullptr;
    bool xray = false;
    const PoseSource* pose = nullptr;  ///< with its component, when `wantPose`
    const Component* poseOwner = nullptr;
};

Ancestry walkUp(const MeshRenderer& r, bool wantXRay, bool wantPose) {
    Ancestry a;
    for (const Transform* t = &r.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            const Component* comp = c.get();
            if (!a.glow)
                if (auto* h = dynamic_cast<const Highlighter*>(comp);
                    h && h->isActiveAndEnabled() && (h->constant || h->tween))
                    a.glow = h;
            if (wantPose && !a.poseOwner)
                if (auto* p = dynamic_cast<const PoseSource*>(comp)) a.pose = p, a.poseOwner = comp;
        }
        if (wantXRay && !a.xray) a.xray = t->gameObject().xray();
        if (a.glow && (a.xray || !wantXRay) && (a.poseOwner || !wantPose)) break;
    }
    return a;
}

/// Whether a renderer takes the X-ray tint of its own: it asks for it, or its layer is one of
/// `layers` (the game's X-ray layers).
bool tintedXRay(const MeshRenderer& r, uint32_t layers) {
    return r.xray || (layers >> r.gameObject().layer() & 1u) != 0;
}

/// The top three rows of the placement of `t` (position, rotation, lossy scale).
void placementRows(const Transform& t, float row[3][4]) {
    const Mat4 m = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) row[r][c] = m.m[c * 4 + r];
}

constexpr uint64_t kModelKind = 5, kSkinKind = 6;

/// The background's order: first of all, near before far in steps of 16 m, batched by mesh
/// inside a step. First, because a software rasteriser fills the floor while this thread poses
/// and bins the characters (drawn last, the floor's pixels are the frame's tail, waited for).
uint64_t backgroundKey(float depth, uint64_t batch) {
    const auto step = static_cast<uint64_t>(std::clamp(depth / 16.0f, 0.0f, 7.0f));
    return (step << 44) | (batch & ((1ull << 44) - 1));
}
}  // namespace

void Renderer::copyColor(float out[4], const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

/// The quad a floor pattern is painted on: one unit square facing up (x and z from -0.5 to 0.5),
/// white, stretched over all the tiles of its renderer.
std::shared_ptr<const ModelAsset> Renderer::makePatternQuad() {
    auto asset = std::make_shared<ModelAsset>();
    ModelMesh m;
    m.name = "PatternQuad";
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
        ModelVertex v;
        v.pos[0] = c[0], v.pos[2] = c[1];
        m.vertices.push_back(v);
    }
    m.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above, in our left-handed space
    asset->meshes.push_back(std::move(m));
    asset->meshNodes.push_back(-1);
    asset->computeBounds();
    return asset;
}

Renderer::Instance Renderer::makeInstance(const MeshRenderer& r, const MeshFilter& f, float grow, const Color& c,
                                          const Vec3& pos, const Quat& rot, const Vec3& scale) const {
    Vec3 size = f.size * grow;
    if (r.skinned) {
        // Blend shape 0, the fatness: wider on the two horizontal axes.
        float w = std::clamp(r.blendShapeWeight(0), 0.0f, 100.0f) / 100.0f;
        float k = 1.0f + m_look.inflateAtFull * w;
        size.x *= k;
        size.z *= k;
    }
    Instance in{};
    const Vec3 axes[3] = {rot.rotate({1, 0, 0}), rot.rotate({0, 1, 0}), rot.rotate({0, 0, 1})};
    const float k[3] = {scale.x * size.x, scale.y * size.y, scale.z * size.z};
    const Vec3 t = pos + rot.rotate(Vec3::scale(scale, f.center));
    const float tv[3] = {t.x, t.y, t.z};
    for (int i = 0; i < 3; ++i) {
        const float ax[3] = {axes[0].x, axes[1].x, axes[2].x};
        const float ay[3] = {axes[0].y, axes[1].y, axes[2].y};
        const float az[3] = {axes[0].z, axes[1].z, axes[2].z};
        const float* row = i == 0 ? ax : i == 1 ? ay : az;
        for (int j = 0; j < 3; ++j) in.row[i][j] = row[j] * k[j];
        in.row[i][3] = tv[i];
    }
    copyColor(in.color, c);
    // The capsule's proportion: radius over height, at most a half (then it is a sphere).
    float q = 0.5f;
    if (f.kind == PrimitiveKind::Capsule) {
        float radius = 0.5f * std::max(std::fabs(size.x), std::fabs(size.z));
        float height = std::fabs(size.y);
        q = height > 1e-6f ? std::min(0.5f, radius / height) : 0.5f;
        q = std::max(q, 1e-3f);
    }
    in.params[0] = q;
    in.params[1] = r.uvScale > 0 ? r.uvScale : 0.0f;
    return in;
}

bool Renderer::visible(const View& v, const Vec3& centre, float radius, float& z) const {
    const Vec3 rel = centre - v.eye;
    const float x = Vec3::dot(rel, v.right), y = Vec3::dot(rel, v.up);
    z = Vec3::dot(rel, v.forward);
    if (z + radius < v.nearClip || z - radius > v.farClip) return false;
    for (int p = 0; p < 4; ++p)
        if ((p < 2 ? x : y) * v.planes[p][0] + z * v.planes[p][1] > radius) return false;
    return true;
}

void Renderer::gather(const View& v) {
    m_opaque.clear();
    m_outline.clear();
    m_transparent.clear();
    m_palettes.clear();
    m_skinUsed = 0;
    const float flash = 0.5f + 0.5f * std::sin(2 * kPi * m_look.flashHz * static_cast<float>(Time::unscaledTime()));

    for (MeshRenderer* r : MeshRenderer::activeRenderers()) {
        if (!r->isActiveAndEnabled()) continue;
        if (const int pattern = shaders::patternIndex(r->pattern); pattern >= 0) {
            gatherPattern(*r, pattern, v, flash);
            continue;
        }
        if (!r->model.empty() && gatherModel(*r, v, flash)) continue;
        const MeshFilter* f = r->gameObject().getComponent<MeshFilter>();
        if (!f) continue;
        const Material& m = r->material();
        Color c = m.tint();
        if (c.a <= 0.0f) continue;
        const Transform& tr = r->transform();
        const Vec3 pos = tr.position(), scale = tr.lossyScale();
        const Quat rot = tr.rotation();

        Item it{};
        it.kind = f->kind;
        it.skinSlot = -1;
        it.instance = makeInstance(*r, *f, 1.0f, c, pos, rot, scale);
        // Culling by the bounding sphere (the hull of a glow is at most outlineScale larger).
        const float(&row)[3][4] = it.instance.row;
        const Vec3 centre{row[0][3], row[1][3], row[2][3]};
        float halfExtent = 0;  // the largest half size: the round primitives' radius
        for (int j = 0; j < 3; ++j)
            halfExtent = std::max(halfExtent, 0.5f * Vec3{row[0][j], row[1][j], row[2][j]}.length());
        const float radius = halfExtent * std::sqrt(3.0f) * std::max(1.0f, m_look.outlineScale);
        float z = 0;
        if (!visible(v, centre, radius, z)) continue;
        // Level of detail by the on-screen radius.
        if (f->kind != PrimitiveKind::Box) {
            const float px = halfExtent / std::max(z, v.nearClip) * v.pixelsPerUnit;
            it.lod = px >= m_look.lodPixels[0] ? 0 : px >= m_look.lodPixels[1] ? 1 : 2;
        }
        if (std::string_view path = m.getTexture("_DiffuseTex"); !path.empty()) {
            const auto& t = m_textures.get(path);
            if (!t.missing) it.texture = t.id;
        }
        const bool ownXRay = tintedXRay(*r, m_xrayLayers);
        const Ancestry up = walkUp(*r, !ownXRay, false);
        const bool xray = ownXRay || up.xray;

        // Transparent: back to front by the centre. Opaque: by the far side of the bounding
        // sphere, so small parts standing on large ones go first and the depth test spares the
        // large ones' hidden pixels.
        it.depth = c.a < 1.0f ? z : z + radius;
        const auto batch = (static_cast<uint64_t>(f->kind) << 40) | (static_cast<uint64_t>(it.lod) << 32) | it.texture;
        if (c.a < 1.0f) {
            // The key of a see-through part is its place in the scene's order: equal depths
            // keep that order without a stable sort, whose buffer would be an allocation a frame.
            it.key = m_transparent.size();
            m_transparent.push_back(it);
        } else {
            it.key = xray ? kGroupXRay | batch : r->background ? backgroundKey(it.depth, batch) : kGroupPlain | batch;
            m_opaque.push_back(it);
        }
        if (up.glow) {
            Color g = up.glow->constant ? up.glow->constantColor : Color{1, 1, 1, flash};
            Item o = it;
            o.texture = 0;
            o.key = batch & ~0xFFFFFFFFull;
            o.instance = makeInstance(*r, *f, m_look.outlineScale, g, pos, rot, scale);
            m_outline.push_back(o);
        }
    }
    // Batches; occluders first inside each (see above).
    auto byBatch = [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; };
    std::sort(m_opaque.begin(), m_opaque.end(), byBatch);
    std::sort(m_outline.begin(), m_outline.end(), byBatch);
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth > b.depth : a.key < b.key; });
}

bool Renderer::gatherModel(MeshRenderer& r, const View& v, float flash) {
    const std::shared_ptr<const ModelAsset>& asset = r.modelAsset();
    if (!asset) return false;
    const std::vector<GpuModelMesh>& gpu = m_modelGpu.get(asset, m_instanceVbo);
    const Material& m = r.material();
    const Color tint = m.tint();
    if (tint.a <= 0.0f) return true;
    const bool ownXRay = tintedXRay(r, m_xrayLayers);
    const bool skinnedModel = r.skinned && !asset->skin.joints.empty();
    const Ancestry up = walkUp(r, !ownXRay, skinnedModel);
    const bool xray = ownXRay || up.xray;

    // Where the model stands: a posed skin by its animator's object, else by its own.
    const Transform& placedBy = skinnedModel && up.poseOwner ? up.poseOwner->transform() : r.transform();
    Instance base{};
    placementRows(placedBy, base.row);
    base.params[1] = r.skinned ? std::clamp(r.blendShapeWeight(0), 0.0f, 100.0f) / 100.0f : 0.0f;

    // The pose: one palette for every skinned mesh of the model.
    int palette = -1;
    if (skinnedModel) {
        const ModelAsset* poseModel = up.pose ? up.pose->poseModel() : nullptr;
        const Mat4* pose = up.pose ? up.pose->poseMatrices() : nullptr;
        MeshRenderer::SkinMap& map = r.skinMap();
        if (map.pose != poseModel || map.skin != asset.get()) {
            map.pose = poseModel;
            map.skin = asset.get();
            map.nodes.assign(asset->skin.joints.size(), -1);
            for (size_t j = 0; j < asset->skin.joints.size() && poseModel; ++j)
                map.nodes[j] = poseModel->findNode(asset->nodes[static_cast<size_t>(asset->skin.joints[j])].name);
        }
        palette = static_cast<int>(m_palettes.size() / (12 * kMaxSkinJoints));
        m_palettes.resize(m_palettes.size() + 12 * kMaxSkinJoints, 0.0f);
        float* out = &m_palettes[static_cast<size_t>(palette) * 12 * kMaxSkinJoints];
        for (size_t j = 0; j < asset->skin.joints.size(); ++j) {
            // Without a pose the vertices stand as bound (the rest pose): the identity.
            Mat4 k;
            if (pose && map.nodes[j] >= 0 && j < asset->skin.inverseBind.size())
                k = pose[map.nodes[j]] * asset->skin.inverseBind[j];
            for (int row = 0; row < 3; ++row)
                for (int c = 0; c < 4; ++c) out[j * 12 + static_cast<size_t>(row * 4 + c)] = k.m[c * 4 + row];
        }
    }

    Vec3 lo, hi;
    asset->bounds(lo, hi);
    const Vec3 scale = placedBy.lossyScale();
    const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Tiles: copies one unit apart along the object's x and z, about its place.
    const int nx = skinnedModel ? 1 : std::clamp(static_cast<int>(std::lround(r.tiles.x)), 1, 256);
    const int nz = skinnedModel ? 1 : std::clamp(static_cast<int>(std::lround(r.tiles.y)), 1, 256);
    for (int tz = 0; tz < nz; ++tz)
        for (int tx = 0; tx < nx; ++tx) {
            Instance placed = base;
            if (nx > 1 || nz > 1) {
                const float ox = static_cast<float>(tx) - static_cast<float>(nx - 1) * 0.5f;
                const float oz = static_cast<float>(tz) - static_cast<float>(nz - 1) * 0.5f;
                for (int row = 0; row < 3; ++row) placed.row[row][3] += base.row[row][0] * ox + base.row[row][2] * oz;
            }
            addModelItems(r, *asset, gpu, placed, palette, lo, hi, maxScale, tint, xray, up.glow, flash, v);
        }
    return true;
}

void Renderer::gatherPattern(MeshRenderer& r, int pattern, const View& v, float flash) {
    if (!m_patternQuad) return;
    const std::vector<GpuModelMesh>& gpu = m_modelGpu.get(m_patternQuad, m_instanceVbo);
    const Material& m = r.material();
    const Color tint = m.tint();
    if (tint.a <= 0.0f) return;
    const bool ownXRay = tintedXRay(r, m_xrayLayers);
    const Ancestry up = walkUp(r, !ownXRay, false);
    // One quad over every tile (the tiles' layout, one unit apart about the object's place),
    // the pattern repeated once a tile.
    const float nx = static_cast<float>(std::clamp(static_cast<int>(std::lround(r.tiles.x)), 1, 256));
    const float nz = static_cast<float>(std::clamp(static_cast<int>(std::lround(r.tiles.y)), 1, 256));
    Instance base{};
    placementRows(r.transform(), base.row);
    for (auto& row : base.row) row[0] *= nx, row[2] *= nz;
    base.params[2] = nx;
    base.params[3] = nz;
    const Vec3 scale = r.transform().lossyScale();
    const float maxScale = std::max({std::fabs(scale.x * nx), std::fabs(scale.y), std::fabs(scale.z * nz)});
    Vec3 lo, hi;
    m_patternQuad->bounds(lo, hi);
    addModelItems(r, *m_patternQuad, gpu, base, -1, lo, hi, maxScale, tint, ownXRay || up.xray, up.glow, flash, v,
                  pattern);
}

void Renderer::addModelItems(MeshRenderer& r, const ModelAsset& asset, const std::vector<GpuModelMesh>& gpu,
                             const Instance& base, int palette, const Vec3& lo, const Vec3& hi, float maxScale,
                             const Color& tint, bool xray, const Highlighter* glow, float flash, const View& v,
                             int pattern) {
    const Material& m = r.material();
    for (size_t i = 0; i < asset.meshes.size() && i < gpu.size(); ++i) {
        const ModelMesh& mesh = asset.meshes[i];
        const GpuModelMesh& g = gpu[i];
        if (!g.indexCount) continue;
        const bool posed = g.skinned && palette >= 0;
        // Culling: a posed skin may reach beyond its rest bounds (arms up): the model's, wider.
        const Vec3 mlo = posed ? lo : mesh.boundsMin, mhi = posed ? hi : mesh.boundsMax;
        const Vec3 mid = (mlo + mhi) * 0.5f;
        const float radius = (mhi - mlo).length() * 0.5f * maxScale * (posed ? 1.5f : 1.0f) + m_look.outlineWidth;
        const Vec3 centre{base.row[0][0] * mid.x + base.row[0][1] * mid.y + base.row[0][2] * mid.z + base.row[0][3],
                          base.row[1][0] * mid.x + base.row[1][1] * mid.y + base.row[1][2] * mid.z + base.row[1][3],
                          base.row[2][0] * mid.x + base.row[2][1] * mid.y + base.row[2][2] * mid.z + base.row[2][3]};
        float z = 0;
        if (!visible(v, centre, radius, z)) continue;
        Color c{tint.r * mesh.baseColor.r, tint.g * mesh.baseColor.g, tint.b * mesh.baseColor.b,
                tint.a * mesh.baseColor.a};
        Item it{};
        it.mesh = &g;
        it.skinSlot = posed ? skinInto(mesh, palette, base.params[1]) : -1;
        it.flat = r.flat && !posed;
        it.pattern = pattern;
        it.texture = g.texture;
        if (std::string_view path = m.getTexture("_DiffuseTex"); pattern < 0 && !path.empty()) {
            const auto& t = m_textures.get(path);
            if (!t.missing) it.texture = t.id;
        }
        it.instance = base;
        copyColor(it.instance.color, c);
        const uint64_t batch = posed ? (kSkinKind << 40) | static_cast<uint64_t>(it.skinSlot)
                                     : (kModelKind << 40) | (static_cast<uint64_t>(g.id) << 20) |
                                           (pattern >= 0 ? static_cast<uint64_t>(pattern) : it.texture & 0xFFFFF);
        it.depth = c.a < 1.0f ? z : z + radius;
        if (c.a < 1.0f) {
            it.key = m_transparent.size();
            m_transparent.push_back(it);
        } else {
            it.key = xray ? kGroupXRay | batch : r.background ? backgroundKey(it.depth, batch) : kGroupPlain | batch;
            m_opaque.push_back(it);
        }
        if (glow) {
            const Color gc = glow->constant ? glow->constantColor : Color{1, 1, 1, flash};
            Item o = it;
            o.texture = 0;
            o.key = batch;
            copyColor(o.instance.color, gc);
            o.instance.params[0] = maxScale > 1e-6f ? m_look.outlineWidth / maxScale : 0.0f;
            m_outline.push_back(o);
        }
    }
}

int Renderer::skinInto(const ModelMesh& mesh, int palette, float morph) {
    // Posed when first drawn (poseSkin), so that this thread skins while the rasteriser fills
    // what was drawn before.
    if (m_skinUsed == m_skinSlots.size()) m_skinSlots.push_back({});
    SkinSlot& slot = m_skinSlots[m_skinUsed];
    slot.mesh = &mesh;
    slot.palette = palette;
    slot.morph = morph;
    slot.pending = true;
    return static_cast<int>(m_skinUsed++);
}

void Renderer::poseSkin(SkinSlot& slot) {
    slot.pending = false;
    const ModelMesh& mesh = *slot.mesh;
    const float morph = slot.morph;
    // 1. The vertices posed: each by the weighted sum of its joints' matrices (three rows each),
    // after blend shape 0.
    const size_t n = mesh.vertices.size();
    m_skinScratch.resize(n * 6);
    const float* joints = &m_palettes[static_cast<size_t>(slot.palette) * 12 * kMaxSkinJoints];
    const MorphTarget* target =
        morph > 0 && !mesh.targets.empty() && mesh.targets[0].positions.size() == n ? &mesh.targets[0] : nullptr;
    const bool targetNormals = target && target->normals.size() == n;
    for (size_t i = 0; i < n; ++i) {
        const ModelVertex& v = mesh.vertices[i];
        float px = v.pos[0], py = v.pos[1], pz = v.pos[2], nx = v.normal[0], ny = v.normal[1], nz = v.normal[2];
        if (target) {
            px += target->positions[i].x * morph, py += target->positions[i].y * morph,
                pz += target->positions[i].z * morph;
            if (targetNormals)
                nx += target->normals[i].x * morph, ny += target->normals[i].y * morph,
                    nz += target->normals[i].z * morph;
        }
        float m[12] = {};
        for (int k = 0; k < 4; ++k) {
            if (!v.weights[k]) continue;
            const float w = static_cast<float>(v.weights[k]) * (1.0f / 255.0f);
            const float* j = joints + static_cast<size_t>(std::min<int>(v.joints[k], kMaxSkinJoints - 1)) * 12;
            for (int e = 0; e < 12; ++e) m[e] += j[e] * w;
        }
        float* out = &m_skinScratch[i * 6];
        out[0] = m[0] * px + m[1] * py + m[2] * pz + m[3];
        out[1] = m[4] * px + m[5] * py + m[6] * pz + m[7];
        out[2] = m[8] * px + m[9] * py + m[10] * pz + m[11];
        out[3] = m[0] * nx + m[1] * ny + m[2] * nz;
        out[4] = m[4] * nx + m[5] * ny + m[6] * nz;
        out[5] = m[8] * nx + m[9] * ny + m[10] * nz;
    }
    // 2. Into the slot's buffer, which only grows.
    if (!slot.vbo) glGenBuffers(1, &slot.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    const size_t bytes = n * 6 * sizeof(float);
    if (bytes > slot.bytes) {
        slot.bytes = bytes;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), m_skinScratch.data(), GL_STREAM_DRAW);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_skinScratch.data());
    }
}

void Renderer::addDraws(Pass pass, const std::vector<Item>& items, bool splitXRay) {
    for (const Item& it : items) {
        Pass p = pass;
        if (splitXRay && (it.key & kGroupXRay)) p = Pass::OpaqueXRay;
        const int index = static_cast<int>(m_instances.size());
        m_instances.push_back(it.instance);
        const bool background = p == Pass::Opaque && it.key < kGroupPlain;
        if (!m_draws.empty()) {
            Draw& last = m_draws.back();
            if (last.pass == p && last.background == background && last.kind == it.kind && last.lod == it.lod &&
                last.texture == it.texture && last.mesh == it.mesh && last.flat == it.flat &&
                last.pattern == it.pattern && last.skinSlot < 0 && it.skinSlot < 0 &&
                last.first + last.count == index) {
                ++last.count;
                continue;
            }
        }
        m_draws.push_back(
            {p, it.kind, it.lod, it.texture, index, 1, it.mesh, it.skinSlot, it.flat, it.pattern, background});
    }
}

}  // namespace engine
