#include "ui/SetLocalPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "characters/BaseControl.h"
#include "characters/BeEatEffect.h"
#include "characters/ChildControl.h"
#include "characters/JumpToToilet.h"
#include "characters/SnackControl.h"
#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "presentation/FllowObject.h"
#include "ui/SkinManager.h"

namespace {
const char* SideName(ChildOrSnack side) { return side == ChildOrSnack::Snack ? "snake" : "child"; }

/// The active characters of a side in the group and below it, in child order.
template <class T>
std::vector<BaseControl*> Collect(const engine::GameObject& group) {
    std::vector<T*> found;
    group.getComponentsInChildren(found, false);
    return {found.begin(), found.end()};
}

/// What the player's snake gets that a computer snake does not.
void DressPlayerSnake(BaseControl& snake) {
    if (!snake.gameObject().getComponent<JumpToToilet>()) snake.gameObject().addComponent<JumpToToilet>();
    if (auto* fx = snake.gameObject().getComponent<BeEatEffect>()) fx->setEnabled(true);
}
}  // namespace

void SetLocalPlayer::Bind(BaseControl* c) {
    c->IsLocalPlayer.SetValue(true);
    // Testers see who the player is, and in which skin (a skin's root is named after its template).
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("player",
                  engine::Json{{"op", "bind"}, {"name", c->gameObject().name()}, {"side", SideName(c->Side())}});
    if (UseFllowNow)
        if (FllowObject* cam = FllowObject::Get(0)) {
            cam->target = &c->gameObject();
            cam->FllowNow();
        }
}

void SetLocalPlayer::start() {
    // 1. Nothing preset, nothing to bind: right in the showroom, and damaged content in a level,
    // which would play without its player and be won by no one. That level ends the run (exit 3).
    if (!control.get()) {
        const std::string& scene = engine::SceneManager::get().activeScene().name();
        if (scene != ConstDefine::specialScene && scene.rfind("level", 0) == 0) {
            engine::log::error("scene load failed: scene " + scene +
                               " has no player (its preset character is missing)");
            MatchPorts::get().Run().loadFailed = true;
        }
        return;
    }
    // 2. A level that offers no side choice (a podium's, the first levels, the escape) plays its
    //    preset in the chosen skin of its side from the start.
    RunContext& run = MatchPorts::get().Run();
    const bool podium = GameManager::IsPodiumLevel();
    const bool sideChoice = !podium && run.rule().sideChoice;
    if (!sideChoice && !isUseThisModel) ReplaceModel();
    // 3, 4.
    if (BaseControl* c = control.get()) Bind(c);
    // 5. Characters hidden behind walls are drawn in this tint.
    engine::Renderer::get().setGlobalColor("_XRayColor", {0, 1, 1, 0.375f});
    // The level reopened on its win panel (back from the showroom): its winner again.
    if (GameManager* gm = GameManager::Existing(); gm && gm->IsGameOver()) {
        ShowTheWinner(sideChoice);
        return;
    }
    // The command line's side does what tapping that side on the start screen does.
    if (run.preferredSide != ChildOrSnack::None && sideChoice) {
        SetPlayer(run.preferredSide);
        if (GameManager* gm = GameManager::Existing()) gm->ResetGameTime();
    }
}

void SetLocalPlayer::ShowTheWinner(bool sideChoice) {
    const ChildOrSnack won = MatchPorts::get().Run().wonSide;
    if (BaseControl* c = control.get(); c && sideChoice && won != ChildOrSnack::None && c->Side() != won)
        SetPlayer(won);
    BaseControl* c = control.get();
    if (!c) return;
    // Posed as at the end of the match, in the close-up the panel leaves room for.
    c->transform().setEulerAngles({0, 0, 0});
    c->KeepFacing = true;
    c->SetWinAnim();
    if (FllowObject* cam = FllowObject::Get(0)) {
        cam->target = &c->gameObject();
        cam->CloseUpNow();
    }
}

void SetLocalPlayer::SetPlayer(ChildOrSnack side) {
    BaseControl* old = control.get();
    if (!old) return;
    // 1.
    old->IsLocalPlayer.SetValue(false);
    if (isUseThisModel) {
        // 2. The preset stays the player whatever the side; a snake still gets the player's extras.
        if (old->IsSnack()) DressPlayerSnake(*old);
    } else if (side == ChildOrSnack::Child || side == ChildOrSnack::Snack) {
        // 3. A character of that side from the group that holds the level's characters.
        engine::Transform* group = old->transform().parent();
        std::vector<BaseControl*> found;
        if (group)
            found = side == ChildOrSnack::Snack ? Collect<SnackControl>(group->gameObject())
                                                : Collect<ChildControl>(group->gameObject());
        if (found.empty()) {
            // A level that lacks the side: the match needs a player, so the old one stays bound.
            engine::log::warning(std::string("no ") + SideName(side) + " character beside '" +
                                 old->gameObject().name() + "' to play; the player stays on it");
        } else {
            const int pick = side == ChildOrSnack::Snack ? engine::Random::range(0, static_cast<int>(found.size())) : 0;
            control = found[static_cast<size_t>(pick)];
            ReplaceModel();
        }
    }
    // 4, 5.
    if (BaseControl* bound = control.get()) Bind(bound);
}

void SetLocalPlayer::ReplaceModel() {
    BaseControl* old = control.get();
    if (!old) return;
    const ChildOrSnack side = old->Side();
    const SkinInfo* skin = SkinManager::Instance()->ChosenSkin(side);
    if (!skin) {
        engine::log::error(std::string("no ") + SideName(side) + " skin in the catalogue; '" +
                           old->gameObject().name() + "' keeps its own model");
        return;
    }
    engine::Transform* group = old->transform().parent();
    const engine::Vec3 pos = old->transform().position();
    const engine::Quat rot = old->transform().rotation();
    GameManager* gm = GameManager::Instance();
    std::vector<BaseControl*>& list = gm->SnackList();
    BaseControl* childBefore = gm->childPlayer();

    // 1, 2. The old character leaves the match but stays in the scene. Its player flag goes
    // with it, so that only the new one steers (a preset may carry the flag from the scene).
    old->IsLocalPlayer.SetValue(false);
    old->gameObject().setActive(false);
    const auto at = std::find(list.begin(), list.end(), old);
    const std::ptrdiff_t listedAt = at == list.end() ? -1 : at - list.begin();
    if (at != list.end()) list.erase(at);

    // 3. A fresh instance of the chosen skin, in the old character's group.
    engine::GameObject* made = engine::SceneManager::get().instantiate(skin->SkinModel(), group);
    BaseControl* fresh = made ? made->getComponent<BaseControl>() : nullptr;
    if (!fresh || fresh->Side() != side) {
        // Broken content must not cost the level its player: the old character comes back.
        engine::log::error("skin template '" + skin->SkinModel() + "' " +
                           (!made ? "cannot be made" : "holds no " + std::string(SideName(side)) + " character") +
                           "; '" + old->gameObject().name() + "' keeps its own model");
        if (made) engine::GameObject::destroy(made);
        gm->setChildPlayer(childBefore);
        old->gameObject().setActive(true);
        if (listedAt >= 0) list.insert(list.begin() + std::min<std::ptrdiff_t>(listedAt, std::ssize(list)), old);
        return;
    }
    if (side == ChildOrSnack::Snack) DressPlayerSnake(*fresh);

    // 4. Placed where the old one stood; it joins the match's list on its own first frame.
    made->setActive(false);
    made->transform().setPosition(pos);
    made->transform().setRotation(rot);
    control = fresh;
    made->setActive(true);
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write(
            "player",
            engine::Json{{"op", "dress"}, {"name", made->name()}, {"skin", skin->ID}, {"template", skin->SkinModel()}});
}

void SetLocalPlayer::describeFields(engine::Fields<SetLocalPlayer>& f) {
    f.add("control", &SetLocalPlayer::control)
        .add("isUseThisModel", &SetLocalPlayer::isUseThisModel)
        .add("UseFllowNow", &SetLocalPlayer::UseFllowNow);
}
