#include "ui/LvRule.h"

#include "characters/BaseControl.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/tween/Tween.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "presentation/FllowObject.h"
#include "ui/SetLocalPlayer.h"

void LvRule::start() {
    if (LevelScenes::level().Value() != 1) return;
    // Level 1 has no parent guard yet, so there is no guard's panel to fade.
    FllowObject* cam = FllowObject::Get(0);
    if (!cam) return;
    cam->transform().setPosition({10, 5, -1});
    cam->transform().setEulerAngles({40, -180, 0});
    engine::Ref<FllowObject> ref(cam);
    engine::DelayedCalls::get().add(this, 1.0f, [ref] {
        FllowObject* c = ref.get();
        GameManager* gm = GameManager::Existing();
        if (!c || !gm) return;
        if (BaseControl* p = gm->localPlayer()) c->target = &p->gameObject();
        if (SetLocalPlayer* s = SetLocalPlayer::Existing()) s->UseFllowNow = true;
        engine::Quat from = c->transform().rotation();
        engine::Quat to = engine::Quat::fromEuler(c->cameraRot);
        engine::Tweens::get().start(c, {0, 1, 1.0f, engine::Ease::OutQuad, engine::Loop::None, &c->transform()},
                                    [ref, from, to](float k) {
                                        if (auto* cc = ref.get())
                                            cc->transform().setRotation(engine::Quat::nlerp(from, to, k));
                                    });
    });
}
