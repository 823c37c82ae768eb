#include "ui/LvRule.h"

#include <vector>

#include "characters/BaseControl.h"
#include "characters/ParentControl.h"
#include "core/LevelRules.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "ui/SetLocalPlayer.h"

namespace {
// Fades a fading group and the models below it (the 3D parts have no group of their own: their
// colours take the group's alpha), then switches the group's object off.
void FadeOut(engine::CanvasGroup& group, engine::Component& owner) {
    std::vector<engine::MeshRenderer*> parts;
    group.gameObject().getComponentsInChildren(parts);
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, float>> alphas;
    alphas.reserve(parts.size());
    for (auto* r : parts) alphas.emplace_back(r, r->material().getColor("_DiffuseColor").a);
    engine::Ref<engine::CanvasGroup> ref(&group);
    engine::Tweens::get().start(
        &owner, {.from = 1, .to = 0, .seconds = 1.0f, .target = &group},
        [ref, alphas](float k) {
            if (auto* g = ref.get()) g->setAlpha(k);
            for (auto& [r, a] : alphas)
                if (auto* part = r.get()) {
                    engine::Color c = part->material().getColor("_DiffuseColor");
                    c.a = a * k;
                    part->material().setColor("_DiffuseColor", c);
                }
        },
        [ref] {
            if (auto* g = ref.get()) g->gameObject().setActive(false);
        });
}
}  // namespace

void LvRule::start() {
    if (!MatchPorts::get().Run().rule().introduction) return;
    // 1. The level's parent guard, whose fading group goes once the camera turns to the player.
    engine::Ref<ParentControl> guard(engine::SceneManager::get().findObjectOfType<ParentControl>());
    FllowObject* cam = FllowObject::Get(0);
    if (!cam) return;
    // The binder has pointed the camera at the player already; it looks at the door until the
    // turn below gives it the player again.
    cam->target.reset();
    cam->transform().setPosition({10, 5, -1});
    cam->transform().setEulerAngles({40, -180, 0});
    engine::Ref<FllowObject> ref(cam);
    engine::DelayedCalls::get().add(this, 1.0f, [this, ref, guard] {
        FllowObject* c = ref.get();
        GameManager* gm = GameManager::Existing();
        if (!c || !gm) return;
        if (BaseControl* p = gm->localPlayer()) c->target = &p->gameObject();
        if (SetLocalPlayer* s = SetLocalPlayer::Existing()) s->UseFllowNow = true;
        engine::Quat from = c->transform().rotation();
        engine::Quat to = engine::Quat::fromEuler(c->cameraRot);
        engine::Tweens::get().start(c, {.from = 0, .to = 1, .seconds = 1.0f, .target = &c->transform()},
                                    [ref, from, to](float k) {
                                        if (auto* cc = ref.get())
                                            cc->transform().setRotation(engine::Quat::nlerp(from, to, k));
                                    });
        if (ParentControl* g = guard.get())
            if (auto* group = g->gameObject().getComponentInChildren<engine::CanvasGroup>()) FadeOut(*group, *this);
    });
}
