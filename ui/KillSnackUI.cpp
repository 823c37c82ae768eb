/*
 * Counts the snakes one followed character eats and floats the number above it. Enabling
 * subscribes the label to the eating event and enters it, at once or after a short delay, in one
 * of two slots shared through the run's state, which InSlot reads. Each update then moves the
 * label, fades it in, or switches it off when its character is gone.
 */
#include "ui/KillSnackUI.h"

#include <algorithm>
#include <array>
#include <string>

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"

namespace {
using L = ConstDefine::Listener;

struct RankingRun {
    std::array<engine::Ref<KillSnackUI>, 2> slots;
};

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The starting transform itself is not tested.
engine::Transform* FindDeep(engine::Transform& t, std::string_view name) {
    for (engine::Transform* c : t.children()) {
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* found = FindDeep(*c, name)) return found;
    }
    return nullptr;
}
}  // namespace

KillSnackUI* KillSnackUI::InSlot(int slot) {
    const auto& slots = RunState::get<RankingRun>().slots;
    return slot >= 0 && static_cast<size_t>(slot) < slots.size() ? slots[static_cast<size_t>(slot)].get() : nullptr;
}

void KillSnackUI::describeFields(engine::Fields<KillSnackUI>& f) { f.add("fllowObject", &KillSnackUI::fllowObject); }

void KillSnackUI::awake() {
    canvasGroup = gameObject().getComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->setAlpha(0.0f);
    if (engine::Transform* t = FindDeep(transform(), "value")) value = t->gameObject().getComponent<engine::Text>();
    // Comes after the text lookup, so that the label shows 0 from the start.
    SetKillSize(0);
}

void KillSnackUI::SetKillSize(int v) {
    m_killSize = v;
    if (value) value->setText(std::to_string(v));
}

void KillSnackUI::onEnable() {
    Messenger::AddListener(L::EatSnake, this, &KillSnackUI::OnEatSnake);
    m_listening = true;
    engine::GameObject* followed = fllowObject.get();
    BaseControl* character = followed ? followed->getComponent<BaseControl>() : nullptr;
    if (followed && followed->name().find(kRivalMark) != std::string::npos) {
        RunState::get<RankingRun>().slots[1] = this;
        OnFollow(character, false);
        return;
    }
    // The player's character may be replaced by its skin on the first frame: follow whoever
    // the player is a moment later.
    engine::DelayedCalls::get().add(this, kFollowPlayerAfter, [this] {
        // Without a match or a player the label keeps following the object it had, yet still takes
        // slot 0.
        if (GameManager* gm = GameManager::Existing())
            if (BaseControl* p = gm->localPlayer()) fllowObject = &p->gameObject();
        RunState::get<RankingRun>().slots[0] = this;
    });
    // Runs before the delayed call above, so it gets the character followed at enabling, or null.
    OnFollow(character, true);
}

void KillSnackUI::onDisable() {
    if (!m_listening) return;
    Messenger::RemoveListener(L::EatSnake, this, &KillSnackUI::OnEatSnake);
    m_listening = false;
}

void KillSnackUI::OnEatSnake(BaseControl* eater, BaseControl*) {
    engine::GameObject* followed = fllowObject.get();
    // Both labels hear every event; each counts only its own character's.
    if (eater && followed && &eater->gameObject() == followed) SetKillSize(m_killSize + 1);
}

void KillSnackUI::update() {
    engine::GameObject* followed = fllowObject.get();
    if (!followed || followed->isDestroying()) {
        gameObject().setActive(false);
        return;
    }
    const float dt = engine::Time::deltaTime();
    GameManager* gm = GameManager::Existing();
    // Game time: the wait stands still at speed 0 or without a match.
    myTimer.OnUpdate(dt * (gm ? gm->GameSpeed() : 0.0f));
    if (myTimer.IsFinish() && canvasGroup) {
        const float a = canvasGroup->alpha();
        // Closes 10 * dt of the remaining gap: at dt 0.02 alpha goes 0, 0.18, 0.324. The cap keeps
        // a frame longer than 0.1 s from overshooting.
        canvasGroup->setAlpha(a + (kShownAlpha - a) * std::min(1.0f, 10.0f * dt));
    }
    transform().setPosition(followed->transform().position() + engine::Vec3{0, kLift, 0});
}
