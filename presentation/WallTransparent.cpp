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
const char* ColorProperty(engine::Material& m) { return m.hasColor("_MainColor") ? "_MainColor" : "_Color"; }
}  // namespace

void WallTransparent::start() { layerMask = engine::Layers::bitOf(engine::Layers::nameToLayer("Wall")); }

void WallTransparent::SetWallAlpha(engine::MeshRenderer* renderer, float value) {
    if (!renderer) return;
    // Each renderer owns its material, so the other walls stay opaque.
    engine::Material& m = renderer->material();
    const char* prop = ColorProperty(m);
    engine::Color c = m.getColor(prop);
    c.a = value;
    m.setColor(prop, c);
    if (std::string_view(prop) == "_MainColor") {
        // The renderer draws "_DiffuseColor": keep the two in step.
        engine::Color d = m.getColor("_DiffuseColor");
        d.a = value;
        m.setColor("_DiffuseColor", d);
    }
}

void WallTransparent::ClearTargetWallTrans() {
    if (auto* w = m_targetWall.get()) SetWallAlpha(w->gameObject().getComponent<engine::MeshRenderer>(), 1.0f);
    m_targetWall = nullptr;
}

void WallTransparent::update() {
    if (auto* w = m_targetWall.get()) {
        if (auto* r = w->gameObject().getComponent<engine::MeshRenderer>()) {
            float a = r->material().getColor(ColorProperty(r->material())).a;
            a += (minAlpha - a) * std::min(1.0f, engine::Time::deltaTime() * 10.0f);
            SetWallAlpha(r, a);
        }
    }
    GameManager* gm = GameManager::Existing();
    BaseControl* child = gm ? gm->childPlayer() : nullptr;
    if (!child) return;
    engine::Vec3 from = child->transform().position() + engine::Vec3{0, 0.35f, 0};
    engine::RaycastHit hit;
    if (engine::Physics::get().raycast(from, {0, 0, 1}, Distance, layerMask, &hit) && hit.collider) {
        if (hit.collider != m_targetWall.get()) {
            ClearTargetWallTrans();
            m_targetWall = hit.collider;
        }
    } else {
        ClearTargetWallTrans();
    }
}
