/*
 * Keeps a snake's pose, tint, furniture glow and flight up to date. Each update stores the
 * furniture volume the snake is in, and the handlers wired in start move the glow when that value
 * changes. A flight passes the snake from its agent to physics in BeThrow, and the landing test at
 * the end of update passes it back; ThrowBefore prepares the carry that may come first.
 */
#include "characters/SnackControl.h"

#include <stdexcept>
#include <vector>

#include "characters/FurnitureTag.h"
#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifierVolume.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Highlighter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"

using engine::Vec3;

namespace {
constexpr int kSnakeLayer = 9;

// Null when no renderer is skinned; the material then stays unset, and the tint and texture code
// skips its work.
engine::MeshRenderer* FirstSkinned(const engine::GameObject& o) {
    std::vector<engine::MeshRenderer*> renderers;
    o.getComponentsInChildren(renderers);
    for (auto* r : renderers)
        if (r->skinned) return r;
    return nullptr;
}

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void SnackControl::awake() {
    BaseControl::awake();
    m_coll = MakeTriggerBody(kSnakeLayer, true);
    m_rg = gameObject().getComponent<engine::Rigidbody>();
    if (auto* r = FirstSkinned(gameObject())) {
        m_mainRenderer = r;
        m_mainMaterial = &r->material();
    }
    SetIsSnack(true);
    if (engine::Transform* fx = transform().find("PepperEffect")) m_pepperEffect = &fx->gameObject();
    // Copied now, since SetDirtyMat replaces the texture and SetNormalMat needs the first one
    // back.
    if (m_mainMaterial) m_normalTex = std::string(m_mainMaterial->getTexture("_DiffuseTex"));
}

void SnackControl::start() {
    // Starts at the value for being in the open, matching the animator, so a snake outside
    // furniture has nothing to blend on its first frame.
    NowState = 1.0f;
    if (auto* a = anim()) a->setFloat("State", 1.0f);
    BaseControl::start();
    // The piece left is put out through a reference: one smashed meanwhile (a glass table) is
    // gone, and its volume with it.
    m_occlusion.OnChangeBefore += [this] {
        if (auto* lit = m_glowing.get()) SetGlow(lit, false);
        m_glowing.reset();
    };
    m_occlusion.OnChange += [this] {
        auto* v = m_occlusion.Value();
        // Only the local player's snake lights furniture. m_glowing is set just for a piece lit
        // here, so the handler above puts out nothing else.
        if (!IsLocalPlayer.Value() || !v || v->area == 1) return;
        SetGlow(v, true);
        m_glowing = v;
    };
}

void SnackControl::SetGlow(engine::NavMeshModifierVolume* volume, bool on) {
    // The volume is a child of its furniture, and the glow belongs on the whole piece.
    engine::Transform* furniture = volume->transform().parent();
    // A piece being taken apart has no glow left to put out.
    if (!furniture && !on) return;
    if (!furniture) throw std::runtime_error(volume->gameObject().name() + " Not Has Parent");
    auto* glow = furniture->gameObject().getComponent<engine::Highlighter>();
    // Added the first time a piece lights up and reused afterwards.
    if (!glow) {
        glow = furniture->gameObject().addComponent<engine::Highlighter>();
        glow->tween = false;
        glow->constantColor = {1, 1, 1, 1};
    }
    if (on)
        glow->ConstantOn(glow->constantColor);
    else
        glow->ConstantOff();
}

void SnackControl::update() {
    BaseControl::update();
    const float dt = engine::Time::deltaTime();
    m_occlusion.SetValue(FurnitureTag::IsInVolumeRange(transform().position()));
    float target = m_occlusion.Value() ? 0.0f : 1.0f;
    // Eases towards 0 inside a volume and 1 outside: at 0.02 s a frame, 1 becomes 0.8, then 0.64.
    NowState = NowState + (target - NowState) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (auto* a = anim()) a->setFloat("State", NowState);
    if (auto* fx = m_pepperEffect.get()) {
        bool show = PlayerHealth == 2 && !IsDirty;
        // Switches the effect only when its state differs, not every frame.
        if (fx->activeSelf() != show) fx->setActive(show);
    }
    if (engine::Keyboard::get().getKeyDown("l") && IsLocalPlayer.Value())
        BeThrow((transform().forward() + Vec3{0, 0.2f, 0}) * 400.0f);
    if (m_mainMaterial && m_mainRenderer.get()) {
        // Health 2 tints the snake red and any other value leads back to white, a tenth of the way
        // per 0.02 s frame.
        engine::Color want = PlayerHealth == 2 ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
        m_mainMaterial->setColor(
            "_DiffuseColor", Lerp(m_mainMaterial->getColor("_DiffuseColor"), want, std::clamp(dt * 5.0f, 0.0f, 1.0f)));
    }
    // The landing test waits a moment after the push: a throw from the floor would otherwise
    // end on its own frame, before the snake has left the ground.
    if (isThrowing && engine::Time::time() - m_throwTime >= 0.1) {
        static const uint32_t ground = engine::Layers::mask("Ground");
        Vec3 p = transform().position();
        // Still flying while it is at least 0.02 high with ground within 10 below. At 0.01, or
        // with no ground beneath, the flight ends. This return leaves update altogether, so code
        // placed after this block would not run in flight.
        if (p.y >= 0.02f && engine::Physics::get().raycast(p, {0, -1, 0}, 10.0f, ground)) return;
        isThrowing = false;
        // Reverses BeThrow: the agent takes the transform again and the body stops answering to
        // forces.
        SetAgentEnabled(true);
        if (auto* rg = Rg()) rg->setKinematic(true);
    }
}

void SnackControl::SetDirtyMat() {
    // Set even without a material, because the pepper effect depends on it too.
    IsDirty = true;
    if (m_mainMaterial && m_mainRenderer.get()) m_mainMaterial->setTexture("_DiffuseTex", dirtyTex);
}

void SnackControl::SetNormalMat() {
    IsDirty = false;
    if (m_mainMaterial && m_mainRenderer.get()) m_mainMaterial->setTexture("_DiffuseTex", m_normalTex);
}

void SnackControl::ThrowBefore() {
    // Leaves isThrowing alone, so the landing test cannot end the carry while the snake hangs from
    // the hand.
    SetAgentEnabled(false);
    if (auto* rg = Rg()) rg->setKinematic(true);
}

void SnackControl::BeThrow(const Vec3& force) {
    if (auto* rg = Rg()) {
        // A thrown snake flies under physics: its agent lets go of the transform.
        SetAgentEnabled(false);
        // Must come before the force, which a kinematic body would ignore.
        rg->setKinematic(false);
        rg->addForce(force);
    }
    isThrowing = true;
    // Starts the 0.1 s during which update does not test for landing.
    m_throwTime = engine::Time::time();
}

engine::Rigidbody* SnackControl::Rg() const { return m_rg.get(); }

void SnackControl::EatSmallSnake(engine::GameObject* target) {
    BaseControl::EatSmallSnake(target);
    // Adds a fixed step and does not multiply: from scale 1, two small snakes give 1.1.
    if (engine::Transform* m = Model()) m->setLocalScale(m->localScale() + Vec3{0.05f, 0.05f, 0.05f});
}

void SnackControl::describeFields(engine::Fields<SnackControl>& f) {
    BaseControl::describeFields(f);
    f.add("dirtyTex", &SnackControl::dirtyTex);
}
