#include "presentation/FllowObject.h"

#include <algorithm>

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
    engine::Ref<engine::Camera> main;
};
CamerasRun& Run() { return RunState::get<CamerasRun>(); }
}  // namespace

std::map<int, engine::Ref<FllowObject>>& FllowObject::fllowObjectDic() { return Run().byIndex; }
engine::Ref<engine::Camera>& FllowObject::s_cam() { return Run().main; }

engine::Camera* FllowObject::cam() { return s_cam().get(); }

void FllowObject::Add(FllowObject* camera) {
    auto it = fllowObjectDic().find(camera->InstanceIndex);
    if (it != fllowObjectDic().end() && it->second.get()) return;  // the first one keeps the index
    fllowObjectDic()[camera->InstanceIndex] = camera;
}

FllowObject* FllowObject::Get(int index) {
    auto it = fllowObjectDic().find(index);
    return it == fllowObjectDic().end() ? nullptr : it->second.get();
}

void FllowObject::Remove(FllowObject* camera) { fllowObjectDic().erase(camera->InstanceIndex); }

void FllowObject::StartView() {
    engine::Camera* c = cam();
    if (!c) return;
    engine::Ref<engine::Camera> ref(c);
    engine::Tweens::get().start(c, {c->fieldOfView, 90.0f, 1.0f, engine::Ease::OutQuad, engine::Loop::None, c},
                                [ref](float v) {
                                    if (auto* cc = ref.get()) cc->setFieldOfView(v);
                                });
}

void FllowObject::MoveToTarget() {
    engine::Camera* c = cam();
    if (!c) return;
    engine::Tweens::get().kill(c);
    engine::Ref<engine::Camera> ref(c);
    engine::Tweens::get().start(c, {c->fieldOfView, 60.0f, 0.6f, engine::Ease::InQuad, engine::Loop::None, c},
                                [ref](float v) {
                                    if (auto* cc = ref.get()) cc->setFieldOfView(v);
                                });
}

void FllowObject::awake() {
    s_cam() = gameObject().getComponent<engine::Camera>();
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
    if (Get(InstanceIndex) == this) Remove(this);
}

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
    Vec3 want = t->transform().position() + Offset();
    float k = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    transform().setPosition(Vec3::lerp(transform().position(), want, k));
}

void FllowObject::FllowNow() {
    auto* t = target.get();
    if (!t) return;
    transform().setPosition(t->transform().position() + Offset());
    transform().setEulerAngles(cameraRot);
}

void FllowObject::FailEndCamPoint() {
    auto* t = target.get();
    if (!t) return;
    Vec3 from = transform().position();
    Vec3 to = t->transform().position() + Vec3{0, 3, 2.2f};
    engine::Ref<FllowObject> self(this);
    engine::Tweens::get().start(this, {0.0f, 1.0f, 2.0f, engine::Ease::OutQuad, engine::Loop::None, &transform()},
                                [self, from, to](float k) {
                                    if (auto* s = self.get()) s->transform().setPosition(Vec3::lerp(from, to, k));
                                });
    transform().setEulerAngles({45, 180, 0});
}

void FllowObject::describeFields(engine::Fields<FllowObject>& f) {
    f.add("childOffset", &FllowObject::childOffset)
        .add("snakeOffset", &FllowObject::snakeOffset)
        .add("cameraRot", &FllowObject::cameraRot)
        .add("InstanceIndex", &FllowObject::InstanceIndex)
        .add("speed", &FllowObject::speed);
}

CamParm CameraSetting::Current() const {
    auto i = static_cast<size_t>(parmId);
    CamParm p;
    if (i < camEulers.size()) p.camEuler = camEulers[i];
    if (i < childOffsets.size()) p.childOffset = childOffsets[i];
    if (i < snackOffsets.size()) p.snackOffset = snackOffsets[i];
    return p;
}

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
