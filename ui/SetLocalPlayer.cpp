#include "ui/SetLocalPlayer.h"

#include <vector>

#include "characters/BaseControl.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "presentation/FllowObject.h"

namespace {
// Side choice is offered from level 3 on.
constexpr int kFirstChoiceLevel = 3;

void CollectSide(const engine::GameObject& group, ChildOrSnack side, std::vector<BaseControl*>& out) {
    group.getComponentsInChildren(out, false);
    std::erase_if(out, [side](const BaseControl* c) { return c->Side() != side; });
}
}  // namespace

void SetLocalPlayer::Bind(BaseControl* c) {
    c->IsLocalPlayer.SetValue(true);
    if (UseFllowNow)
        if (FllowObject* cam = FllowObject::Get(0)) {
            cam->target = &c->gameObject();
            cam->FllowNow();
        }
}

void SetLocalPlayer::start() {
    // Characters hidden behind walls are drawn in this tint.
    engine::Renderer::get().setGlobalColor("_XRayColor", {0, 1, 1, 0.375f});
    BaseControl* c = control.get();
    if (!c) return;
    if (PreferredSide != ChildOrSnack::None && LevelScenes::level().Value() >= kFirstChoiceLevel) {
        // As the side choice does: bind to the side, then size the countdown for it.
        if (c->Side() != PreferredSide)
            SetPlayer(PreferredSide);
        else
            Bind(c);
        if (GameManager* gm = GameManager::Existing()) gm->ResetGameTime();
        return;
    }
    Bind(c);
}

void SetLocalPlayer::SetPlayer(ChildOrSnack side) {
    if (BaseControl* c = control.get()) c->IsLocalPlayer.SetValue(false);
    BaseControl* c = control.get();
    if (!c) return;
    if (!isUseThisModel) {
        engine::Transform* group = c->transform().parent();
        std::vector<BaseControl*> found;
        if (group) CollectSide(group->gameObject(), side, found);
        if (found.empty()) return;  // no character of that side: nobody is bound
        control = side == ChildOrSnack::Snack ? found[static_cast<size_t>(engine::Random::range(0, static_cast<int>(found.size())))]
                                              : found.front();
    }
    if (BaseControl* bound = control.get()) Bind(bound);
}

void SetLocalPlayer::describeFields(engine::Fields<SetLocalPlayer>& f) {
    f.add("control", &SetLocalPlayer::control)
        .add("isUseThisModel", &SetLocalPlayer::isUseThisModel)
        .add("UseFllowNow", &SetLocalPlayer::UseFllowNow);
}
