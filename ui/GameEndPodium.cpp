/*
 * Runs the end of a podium duel in two delayed steps. DelaySetGameEnd latches the result, clears
 * the screen, starts the blink and books SetGameEnd, which sets up the whole shot in one go and
 * books the result panel. Within the shot, ReplaceModel has to come first, because it points
 * `player` at a new figure that the placing, animating and fattening then work on. Level
 * references are checked before use, so an unset one skips its own step and the rest still runs.
 */
#include "ui/GameEndPodium.h"

#include <string>
#include <vector>

#include "characters/BaseControl.h"
#include "characters/ChildControl.h"
#include "core/RunState.h"
#include "engine/anim/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "presentation/FllowObject.h"
#include "presentation/PostProcessing.h"
#include "ui/JoystickPanel.h"
#include "ui/KillSnackUI.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
struct PodiumRun {
    engine::Ref<GameEndPodium> current;
};

// Slot 0 is read for the player and slot 1 for the rival; a slot without a label counts as 0
// kills.
int Kills(int slot) {
    KillSnackUI* label = KillSnackUI::InSlot(slot);
    return label ? label->KillSize() : 0;
}

// Copies world position and rotation but not scale. With either object unset the figure keeps the
// pose it has.
void Stand(engine::GameObject* figure, engine::GameObject* spot) {
    if (!figure || !spot) return;
    figure->transform().setPosition(spot->transform().position());
    figure->transform().setRotation(spot->transform().rotation());
}

void Trigger(engine::GameObject* figure, const char* trigger) {
    if (!figure) return;
    if (auto* anim = figure->getComponentInChildren<engine::Animator>(true)) anim->setTrigger(trigger);
}

// Sets blend shape 0 to the same weight on each skinned part, so a body made of several meshes
// swells as one; unskinned parts are left alone.
void Fatten(engine::GameObject* figure, float fat) {
    if (!figure) return;
    std::vector<engine::MeshRenderer*> parts;
    figure->getComponentsInChildren(parts);
    for (engine::MeshRenderer* r : parts)
        if (r->skinned) r->setBlendShapeWeight(0, fat);
}

/// A figure only stands: no agent, no character behaviour.
void StandStill(engine::GameObject& figure) {
    if (auto* agent = figure.getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    if (auto* character = figure.getComponent<BaseControl>()) character->setEnabled(false);
}
}  // namespace

// The podium made last takes the place of an earlier one. Nothing here clears the entry, so
// Instance() checks it on each call.
GameEndPodium::GameEndPodium() { RunState::get<PodiumRun>().current = this; }

GameEndPodium* GameEndPodium::Instance() {
    GameEndPodium* p = RunState::get<PodiumRun>().current.get();
    // A podium already being destroyed counts as none, so a level on its way out no longer passes
    // for a podium level.
    return p && !p->gameObject().isDestroying() ? p : nullptr;
}

void GameEndPodium::describeFields(engine::Fields<GameEndPodium>& f) {
    f.add("player", &GameEndPodium::player)
        .add("ai", &GameEndPodium::ai)
        .add("PlayerText", &GameEndPodium::PlayerText)
        .add("AIText", &GameEndPodium::AIText)
        .add("one", &GameEndPodium::one)
        .add("two", &GameEndPodium::two)
        .add("cameraRoot", &GameEndPodium::cameraRoot)
        .add("stage", &GameEndPodium::stage);
}

void GameEndPodium::DelaySetGameEnd(bool isWin) {
    // 1. Once a level.
    if (m_isGameOver) return;
    // Set before anything else: a second call returns at once, and the first call's result stands.
    // IsGameOver() is therefore true 0.99 s before the cut.
    m_isGameOver = true;
    // 2.
    if (JoystickPanel* j = JoystickPanel::Instance()) j->gameObject().setActive(false);
    auto& panels = UIPanelManager::Instance();
    for (int i = 0; i < 5; ++i) panels.PopPanel();
    // 3, 4. The cut happens while the screen is dark.
    if (PostProcessing* fx = PostProcessing::Existing()) fx->Blink(kBlinkSeconds);
    // 0.99 s falls just short of the middle of the 2 s blink. The cut is booked even when there is
    // no PostProcessing to blink.
    engine::DelayedCalls::get().add(this, kCutAfter, [this, isWin] { SetGameEnd(isWin); });
}

void GameEndPodium::SetGameEnd(bool isWin) {
    if (engine::GameObject* set = stage.get()) set->setActive(true);
    // 1. The camera stops following and takes the podium's shot.
    if (FllowObject* cam = FllowObject::Get(0)) {
        cam->setEnabled(false);
        if (engine::GameObject* root = cameraRoot.get()) {
            cam->transform().setPosition(root->transform().position());
            cam->transform().setRotation(root->transform().rotation());
        }
    }
    // 2.
    if (engine::Text* t = PlayerText.get()) t->setText(std::to_string(Kills(0)));
    if (engine::Text* t = AIText.get()) t->setText(std::to_string(Kills(1)));
    // 3.
    ReplaceModel();
    // 4.
    engine::GameObject* first = isWin ? player.get() : ai.get();
    // Read only after ReplaceModel, or the hidden old figure would be placed. On a loss `first` is
    // the rival, who goes to `one`, and the player goes to `two`.
    engine::GameObject* second = isWin ? ai.get() : player.get();
    Stand(first, one.get());
    Stand(second, two.get());
    // 5.
    Trigger(player.get(), isWin ? "Win" : "Fail");
    Trigger(ai.get(), isWin ? "Fail" : "Win");
    // 6. Each figure as fat as its side's child got (the rival's: any child but the player's).
    if (GameManager* gm = GameManager::Existing())
        for (BaseControl* c : gm->SnackList()) {
            if (c->IsSnack()) continue;
            auto* child = dynamic_cast<ChildControl*>(c);
            if (!child) continue;
            Fatten(c == gm->localPlayer() ? player.get() : ai.get(), child->GetFatValue());
        }
    auto& log = engine::EventLog::get();
    if (log.enabled())
        log.write("podium", engine::Json{{"outcome", isWin ? "win" : "fail"},
                                         {"player", Kills(0)},
                                         {"rival", Kills(1)},
                                         {"first", first ? first->name() : std::string()}});
    // 7.
    engine::DelayedCalls::get().add(this, kPanelAfter, [isWin] {
        // Comes 3 s after the cut, so 3.99 s after DelaySetGameEnd was called.
        UIPanelManager::Instance().PushPanel(isWin ? UIPanelType::WinPanel : UIPanelType::LosePanel);
    });
}

void GameEndPodium::ReplaceModel() {
    engine::GameObject* old = player.get();
    if (old) old->setActive(false);
    const SkinInfo* skin = SkinManager::Instance()->ChosenSkin(ChildOrSnack::Child);
    // Without a level figure to replace, the new one goes under the podium's own object.
    engine::Transform* parent = old ? old->transform().parent() : &transform();
    engine::GameObject* made = skin ? engine::SceneManager::get().instantiate(skin->SkinModel(), parent) : nullptr;
    if (!made) {
        // The placeholder stands in rather than nobody.
        engine::log::error("podium: the chosen child skin cannot be made; the level's figure stands in");
        if (old) old->setActive(true);
        return;
    }
    StandStill(*made);
    if (old) {
        // This pose is what remains if the place it is due to stand on is unset.
        made->transform().setPosition(old->transform().position());
        made->transform().setRotation(old->transform().rotation());
    }
    // The old figure is only hidden, not destroyed; from here on `player` means the new one.
    player = made;
    if (engine::Text* t = PlayerText.get())
        if (engine::Transform* label = t->transform().parent()) {
            // The text's parent moves, not the text alone, and it then travels with the figure
            // when Stand places it. The local position is set after the parenting because it is
            // measured from the new parent: 2 units above the figure's origin.
            label->setParent(&made->transform());
            label->setLocalPosition({0, 2, 0});
        }
    made->setActive(true);
}
