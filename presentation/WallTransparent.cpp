/*
 * Each frame, eases the remembered wall towards minAlpha, then casts a ray from the child to
 * decide which wall to remember next. A wall that is hit therefore starts to fade on the following
 * update. Leaving a wall, or hitting another, puts the old one back to full opacity in one step.
 */
#include "presentation/WallTransparent.h"

#include <algorithm>

#include "characters/BaseControl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "match/GameManager.h"

namespace {
// Materials name their main colour in one of two ways; reading and writing must agree on the name,
// so both go through here.
const char* ColorProperty(engine::Material& m) { return m.hasColor("_MainColor") ? "_MainColor" : "_Color"; }
}  // namespace

void WallTransparent::start() { layerMask = engine::Layers::bitOf(engine::Layers::nameToLayer("Wall")); }

namespace {
void SetAlpha(engine::MeshRenderer& renderer, float value) {
    // Each renderer owns its material, so the other walls stay opaque.
    engine::Material& m = renderer.material();
    const char* prop = ColorProperty(m);
    engine::Color c = m.getColor(prop);
    // Only the alpha changes; the tint read from the material is written back as it was.
    c.a = value;
    m.setColor(prop, c);
    if (std::string_view(prop) == "_MainColor") {
        // The renderer draws "_DiffuseColor": keep the two in step.
        engine::Color d = m.getColor("_DiffuseColor");
        d.a = value;
        m.setColor("_DiffuseColor", d);
    }
}
}  // namespace

void WallTransparent::SetWallAlpha(engine::MeshRenderer* renderer, float value) {
    if (renderer) SetAlpha(*renderer, value);
}

// Looks no deeper than the direct children. Null means that nothing shows the wall, and update
// then leaves its opacity alone.
engine::MeshRenderer* WallTransparent::WallLook(engine::GameObject& wall) {
    if (auto* r = wall.getComponent<engine::MeshRenderer>()) return r;
    for (engine::Transform* c : wall.transform().children())
        if (auto* r = c->gameObject().getComponent<engine::MeshRenderer>()) return r;
    return nullptr;
}

void WallTransparent::SetWallLookAlpha(engine::GameObject& wall, float value) {
    // A wall shows in its own renderer and in the objects on it (its faces, its top): they fade
    // together.
    SetWallAlpha(wall.getComponent<engine::MeshRenderer>(), value);
    for (engine::Transform* c : wall.transform().children())
        SetWallAlpha(c->gameObject().getComponent<engine::MeshRenderer>(), value);
}

void WallTransparent::ClearTargetWallTrans() {
    if (auto* w = m_targetWall.get()) SetWallLookAlpha(w->gameObject(), 1.0f);
    m_targetWall = nullptr;
}

void WallTransparent::update() {
    if (auto* w = m_targetWall.get()) {
        if (auto* r = WallLook(w->gameObject())) {
            float a = r->material().getColor(ColorProperty(r->material())).a;
            // Closes a share of the remaining gap each frame: at 0.02 s the share is 0.2, so 1.0
            // goes to 0.9, then to 0.82. The cap at 1 makes a frame longer than 0.1 s land on
            // minAlpha instead of overshooting it.
            a += (minAlpha - a) * std::min(1.0f, engine::Time::deltaTime() * 10.0f);
            SetWallLookAlpha(w->gameObject(), a);
        }
    }
    GameManager* gm = GameManager::Existing();
    BaseControl* child = gm ? gm->childPlayer() : nullptr;
    if (!child) return;
    // The ray starts a little above the child's position and runs along +z for Distance, meeting
    // only colliders in layerMask, which start() fills.
    engine::Vec3 from = child->transform().position() + engine::Vec3{0, 0.35f, 0};
    engine::RaycastHit hit;
    if (engine::Physics::get().raycast(from, {0, 0, 1}, Distance, layerMask, &hit) && hit.collider) {
        if (hit.collider != m_targetWall.get()) {
            // The old wall must be restored before the reference moves on, or nothing would bring
            // its opacity back.
            ClearTargetWallTrans();
            m_targetWall = hit.collider;
        }
    } else {
        ClearTargetWallTrans();
    }
}
