#include "presentation/FllowObject.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "characters/BaseControl.h"
#include "core/RunState.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "match/GameManager.h"

using engine::Vec3;

namespace {
struct CamerasRun {
    std::map<int, engine::Ref<FllowObject>> byIndex;
};
CamerasRun& Run() { return RunState::get<CamerasRun>(); }
}  // namespace

engine::Camera* FllowObject::cam() {
    const FllowObject* main = Get(0);
    return main ? main->m_cam.get() : nullptr;
}

void FllowObject::Add(FllowObject* camera) {
    auto& byIndex = Run().byIndex;
    auto it = byIndex.find(camera->InstanceIndex);
    if (it != byIndex.end() && it->second.get()) return;  // the first one keeps the index
    byIndex[camera->InstanceIndex] = camera;
}

FllowObject* FllowObject::Get(int index) {
    const auto& byIndex = Run().byIndex;
    auto it = byIndex.find(index);
    return it == byIndex.end() ? nullptr : it->second.get();
}

void FllowObject::Remove(FllowObject* camera) { Run().byIndex.erase(camera->InstanceIndex); }

void FllowObject::StartView() {
    engine::Camera* c = cam();
    if (!c) return;
    engine::Ref<engine::Camera> ref(c);
    const FllowObject* f = Get(0);
    const float wide = f ? f->startFieldOfView : 90.0f;
    // The start screen's view is framed for the panels' box, the Play button and the side choice
    // laid out on it: a screen taller than the box shows more above and below, not the player
    // behind them. Kept as drawn at the switch, so the view does not jump.
    const float drawn = c->drawnFieldOfView();
    c->fitAspect = kLayoutAspect;
    c->setFieldOfView(c->aspect < kLayoutAspect ? engine::Camera::sameWidth(drawn, c->aspect, kLayoutAspect) : drawn);
    engine::Tweens::get().start(c, {.from = c->fieldOfView, .to = wide, .seconds = 1.0f, .target = c}, [ref](float v) {
        if (auto* cc = ref.get()) cc->setFieldOfView(v);
    });
}

void FllowObject::MoveToTarget() {
    engine::Camera* c = cam();
    if (!c) return;
    engine::Tweens::get().kill(c);
    // Play's view holds its vertical field at every shape; from the start view as drawn.
    c->setFieldOfView(c->drawnFieldOfView());
    c->fitAspect = 0;
    engine::Ref<engine::Camera> ref(c);
    engine::Tweens::get().start(
        c, {.from = c->fieldOfView, .to = 60.0f, .seconds = 0.6f, .ease = engine::Ease::InQuad, .target = c},
        [ref](float v) {
            if (auto* cc = ref.get()) cc->setFieldOfView(v);
        });
}

void FllowObject::awake() {
    m_cam = gameObject().getComponent<engine::Camera>();
    if (auto* setting = gameObject().getComponent<CameraSetting>(); setting && setting->HasParm()) {
        childOffset = setting->CurChildOffset();
        snakeOffset = setting->CurSnackOffset();
        transform().setLocalEulerAngles(setting->CurCameraEuler());
    } else {
        snakeOffset = childOffset;
    }
    Add(this);
}

void FllowObject::onDestroy() {
    // Remove erases by index alone, so a camera that was refused the index must not remove the one
    // holding it.
    if (Get(InstanceIndex) == this) Remove(this);
}

// Falls back to childOffset while there is no manager or no local player.
Vec3 FllowObject::Offset() const {
    GameManager* gm = GameManager::Existing();
    BaseControl* p = gm ? gm->localPlayer() : nullptr;
    return p && p->IsSnack() ? snakeOffset : childOffset;
}

void FllowObject::lateUpdate() {
    GameManager* gm = GameManager::Existing();
    if (!UseFllow || !gm || gm->IsGameOver()) return;
    auto* t = target.get();
    if (!t || !gm->localPlayer()) return;
    const Vec3 at = t->transform().position(), free = at + Offset();
    Vec3 want = KeepInView(at, Confined(free), free);
    float k = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    // The shake rides on the followed place, never into it.
    const Vec3 rest = transform().position() - m_shakeAt;
    m_shakeAt = {};
    if (m_shakeLeft > 0) {
        m_shakeLeft = std::max(m_shakeLeft - engine::Time::deltaTime(), 0.0f);
        const float a = m_shakeAmp * (m_shakeSeconds > 0 ? m_shakeLeft / m_shakeSeconds : 0.0f),
                    w = m_shakeLeft * 60.0f;
        m_shakeAt = {a * std::sin(w * 1.3f), a * 0.5f * std::sin(w * 1.7f + 1.0f), a * std::cos(w * 1.1f)};
    }
    transform().setPosition(Vec3::lerp(rest, want, k) + m_shakeAt);
}

void FllowObject::Shake(float amplitude, float seconds) {
    m_shakeAmp = amplitude;
    m_shakeSeconds = m_shakeLeft = std::max(seconds, 0.0f);
}

void FllowObject::FllowNow() {
    auto* t = target.get();
    if (!t) return;
    transform().setEulerAngles(cameraRot);
    const Vec3 at = t->transform().position(), free = at + Offset();
    transform().setPosition(KeepInView(at, Confined(free), free));
}

bool FllowObject::OnView(const Vec3& from, const Vec3& point, engine::Vec2& ndc) const {
    const auto* c = gameObject().getComponent<engine::Camera>();
    if (!c) return false;
    const engine::Quat rot = transform().rotation();
    const Vec3 f = rot.rotate({0, 0, 1}), r = rot.rotate({1, 0, 0}), u = rot.rotate({0, 1, 0});
    const Vec3 d = point - from;
    const float z = Vec3::dot(d, f);
    if (z <= 1e-3f) return false;
    const float tanY = std::tan(c->drawnFieldOfView() * 0.5f * 3.14159265f / 180.0f), tanX = tanY * c->aspect;
    ndc = {Vec3::dot(d, r) / (z * tanX), Vec3::dot(d, u) / (z * tanY)};
    return true;
}

Vec3 FllowObject::KeepInView(const Vec3& at, const Vec3& confined, const Vec3& free) const {
    if (confined.x == free.x && confined.z == free.z) return confined;
    const Vec3 top = at + Vec3{0, kTargetHeight, 0};
    // Sideways and up-down are each checked on their own axis.
    auto inBand = [&](const Vec3& from, bool sideways) {
        engine::Vec2 a, b;
        if (!OnView(from, at, a) || !OnView(from, top, b)) return false;
        if (sideways) return std::fabs(a.x) <= kMarginX && std::fabs(b.x) <= kMarginX;
        return std::min(a.y, b.y) >= kLowest && std::max(a.y, b.y) <= kHighest;
    };
    Vec3 out = confined;
    // The least share of the way to the free place that brings the target into the band; the
    // free place itself has it in the middle. A dozen halvings is finer than a pixel.
    auto settle = [&](float Vec3::*axis, bool sideways) {
        if (out.*axis == free.*axis || inBand(out, sideways)) return;
        float lo = 0, hi = 1;
        const float from = out.*axis, to = free.*axis;
        for (int i = 0; i < 12; ++i) {
            const float mid = (lo + hi) * 0.5f;
            Vec3 p = out;
            p.*axis = from + (to - from) * mid;
            (inBand(p, sideways) ? hi : lo) = mid;
        }
        out.*axis = from + (to - from) * hi;
    };
    settle(&Vec3::x, true);
    settle(&Vec3::z, false);
    return out;
}

Vec3 FllowObject::Confined(const Vec3& wanted) const {
    if (!(confineMax.x > confineMin.x && confineMax.z > confineMin.z)) return wanted;
    const auto* c = gameObject().getComponent<engine::Camera>();
    if (!c) return wanted;
    const engine::Quat rot = transform().rotation();
    const Vec3 f = rot.rotate({0, 0, 1}), r = rot.rotate({1, 0, 0}), u = rot.rotate({0, 1, 0});
    const float tanY = std::tan(c->drawnFieldOfView() * 0.5f * 3.14159265f / 180.0f), tanX = tanY * c->aspect;
    // Where the sight line through a point of the screen (-1..1 each way) meets the height y,
    // relative to the camera; false when it never comes down to it.
    auto meet = [&](float sx, float sy, float y, float& dx, float& dz) {
        const Vec3 d = f + r * (sx * tanX) + u * (sy * tanY);
        if (d.y > -1e-4f) return false;
        const float k = (y - wanted.y) / d.y;
        if (k < 0) return false;
        dx = d.x * k, dz = d.z * k;
        return true;
    };
    Vec3 out = wanted;
    // Along x: the middle row's ends on the floor.
    float lx = 0, lz = 0, rx = 0, rz = 0;
    if (meet(-1, 0, confineMin.y, lx, lz) && meet(1, 0, confineMin.y, rx, rz)) {
        const float lo = confineMin.x - std::min(lx, rx), hi = confineMax.x - std::max(lx, rx);
        out.x = lo <= hi ? std::clamp(out.x, lo, hi) : (confineMin.x + confineMax.x - lx - rx) * 0.5f;
    }
    // Along z: the top edge's sight line over the far wall, the bottom edge on the floor (for a
    // camera on the near side looking across, as the levels have it).
    float tx = 0, tz = 0, bx = 0, bz = 0;
    const bool top = meet(0, 1, confineMax.y, tx, tz), bottom = meet(0, -1, confineMin.y, bx, bz);
    if (top && bottom) {
        const float far = std::min(tz, bz), near = std::max(tz, bz);
        const float lo = confineMin.z - confineSlack - far, hi = confineMax.z - near;
        out.z = lo <= hi ? std::clamp(out.z, lo, hi) : (lo + hi) * 0.5f;
    }
    return out;
}

Vec3 FllowObject::CloseUpMiddle(float* nearZ) const {
    auto* t = target.get();
    if (!t) return transform().position();
    const Vec3 root = t->transform().position();
    if (nearZ) *nearZ = root.z;
    const auto* who = t->getComponent<BaseControl>();
    if (!who || !who->IsSnack()) return root + Vec3{0, kTargetHeight * 0.5f, 0};
    // A snake lies along its body, whose segments trail its head: their middle, on the floor.
    Vec3 sum{};
    int n = 0;
    if (engine::Transform* model = t->transform().find("Model"))
        for (engine::Transform* seg : model->children())
            if (seg->gameObject().name().rfind("Seg", 0) == 0) {
                const Vec3 p = seg->position();
                sum = sum + p;
                ++n;
                if (nearZ) *nearZ = std::max(*nearZ, p.z);
            }
    const Vec3 mid = n > 0 ? sum * (1.0f / static_cast<float>(n)) : root;
    return {mid.x, root.y + 0.15f, mid.z};
}

float FllowObject::CloseUpDistance() const {
    const auto* who = target.get() ? target.get()->getComponent<BaseControl>() : nullptr;
    return who && who->IsSnack() ? closeUpSnakeDistance : closeUpDistance;
}

Vec3 FllowObject::CloseUpEuler() const {
    // 45 degrees down, or steeper when the room's near wall would stand between: the first pitch,
    // 5 degrees at a time, at which the sight line to the winner's feet passes over the wall.
    auto* t = target.get();
    if (!t || !(confineMax.x > confineMin.x && confineMax.z > confineMin.z)) return {kCloseUpPitch, 180, 0};
    float nearZ = 0;
    CloseUpMiddle(&nearZ);
    const Vec3 feet{0, t->transform().position().y, nearZ};
    // The wall's inner top edge (the faces kept are the outer ones; a wall is thinner than this).
    const float wallZ = confineMax.z - kWallDepth;
    float pitch = kCloseUpPitch;
    for (; pitch < kMaxCloseUpPitch; pitch += 5.0f) {
        const Vec3 from = CloseUpPlaceAt({pitch, 180, 0});
        if (from.z <= wallZ || feet.z >= wallZ) break;
        const float k = (wallZ - feet.z) / (from.z - feet.z);
        if (feet.y + (from.y - feet.y) * k >= confineMax.y) break;
    }
    return {std::min(pitch, kMaxCloseUpPitch), 180, 0};
}

Vec3 FllowObject::CloseUpPlaceAt(const Vec3& euler) const {
    if (!target.get()) return transform().position();
    const auto* c = gameObject().getComponent<engine::Camera>();
    const float fov = c ? c->drawnFieldOfView() : 60.0f;
    const engine::Quat rot = engine::Quat::fromEuler(euler);
    const Vec3 f = rot.rotate({0, 0, 1}), u = rot.rotate({0, 1, 0});
    const float d = CloseUpDistance(), up = closeUpAt * d * std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    return CloseUpMiddle() - f * d - u * up;
}

Vec3 FllowObject::CloseUpPlace() const { return CloseUpPlaceAt(CloseUpEuler()); }

void FllowObject::WinCloseUp() {
    if (!target.get()) return;
    const Vec3 from = transform().position();
    transform().setEulerAngles(CloseUpEuler());
    engine::Ref<FllowObject> self(this);
    // Towards where the close-up is at each step: the winner may still be slowing down.
    engine::Tweens::get().start(this, {.from = 0.0f, .to = 1.0f, .seconds = 2.0f, .target = &transform()},
                                [self, from](float k) {
                                    if (auto* s = self.get())
                                        s->transform().setPosition(Vec3::lerp(from, s->CloseUpPlace(), k));
                                });
}

void FllowObject::FailEndCamPoint() {
    auto* t = target.get();
    if (!t) return;
    const Vec3 from = transform().position(), to = t->transform().position() + Vec3{0, 3, 2.2f};
    engine::Ref<FllowObject> self(this);
    engine::Tweens::get().start(this, {.from = 0.0f, .to = 1.0f, .seconds = 2.0f, .target = &transform()},
                                [self, from, to](float k) {
                                    if (auto* s = self.get()) s->transform().setPosition(Vec3::lerp(from, to, k));
                                });
    transform().setEulerAngles({45, 180, 0});
}

void FllowObject::CloseUpNow() {
    if (!target.get()) return;
    engine::Tweens::get().kill(&transform());
    transform().setEulerAngles(CloseUpEuler());
    transform().setPosition(CloseUpPlace());
}

void FllowObject::describeFields(engine::Fields<FllowObject>& f) {
    f.add("childOffset", &FllowObject::childOffset)
        .add("snakeOffset", &FllowObject::snakeOffset)
        .add("cameraRot", &FllowObject::cameraRot)
        .add("InstanceIndex", &FllowObject::InstanceIndex)
        .add("speed", &FllowObject::speed)
        .add("confineMin", &FllowObject::confineMin)
        .add("confineMax", &FllowObject::confineMax)
        .add("confineSlack", &FllowObject::confineSlack)
        .add("startFieldOfView", &FllowObject::startFieldOfView)
        .add("closeUpDistance", &FllowObject::closeUpDistance)
        .add("closeUpSnakeDistance", &FllowObject::closeUpSnakeDistance)
        .add("closeUpAt", &FllowObject::closeUpAt);
}

CamParm CameraSetting::Current() const {
    // A negative parmId turns into a huge index and fails every size check. Each column is checked
    // separately, so a short one yields zeros for its part only.
    auto i = static_cast<size_t>(parmId);
    CamParm p;
    if (i < camEulers.size()) p.camEuler = camEulers[i];
    if (i < childOffsets.size()) p.childOffset = childOffsets[i];
    if (i < snackOffsets.size()) p.snackOffset = snackOffsets[i];
    return p;
}

// Pushes the active set to a camera on this object or a parent, for changes after awake has read
// it. An out-of-range parmId leaves the camera as it is. The angles apply at once; new offsets
// take effect the next time the camera is placed.
void CameraSetting::SetCamParm() {
    auto* c = gameObject().getComponentInParent<engine::Camera>();
    if (!c) {
        engine::log::warning("No get cam");
        return;
    }
    if (!HasParm()) return;
    auto* f = c->gameObject().getComponent<FllowObject>();
    if (!f) {
        engine::log::warning("set cam parm error");
        return;
    }
    f->childOffset = CurChildOffset();
    f->snakeOffset = CurSnackOffset();
    c->transform().setLocalEulerAngles(CurCameraEuler());
    engine::log::info("set cam parm OK");
}

void CameraSetting::describeFields(engine::Fields<CameraSetting>& f) {
    f.add("parmId", &CameraSetting::parmId)
        .add("camEulers", &CameraSetting::camEulers)
        .add("childOffsets", &CameraSetting::childOffsets)
        .add("snackOffsets", &CameraSetting::snackOffsets);
}
