/*
 * Keeps one bar for each non-snake character and shows, moves and fills it as charge messages
 * arrive. start() launches the Build() routine, which waits for the characters, fills two lists
 * that share one index, and only then subscribes. The message handlers look a bar up by that
 * index, and onDisable() unsubscribes.
 */
#include "ui/ChargeUIManager.h"

#include <stdexcept>
#include <string>

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "match/GameManager.h"

using L = ConstDefine::Listener;

void ChargeUIManager::start() { engine::Routines::get().start(this, Build()); }

engine::Routine ChargeUIManager::Build() {
    ChargeUIList.clear();
    fillList.clear();
    // Every character has registered itself two frame ends from now.
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    GameManager* gm = GameManager::Existing();
    if (!gm) co_return;
    for (BaseControl* c : gm->SnackList()) {
        // Snakes take no slot: for a child, a snake and a child the bars are 0 and 1, and index 2
        // makes the handlers throw.
        if (c->IsSnack()) continue;
        engine::GameObject* bar = engine::SceneManager::get().instantiate("ChargeUI");
        if (!bar) co_return;  // the template is missing: logged by the loader
        ChargeUIList.emplace_back(bar);
        engine::Transform* fill = bar->transform().find("fill");
        // A missing fill is stored as null, so that both lists keep the same length and index.
        fillList.emplace_back(fill ? &fill->gameObject() : nullptr);
        bar->setActive(false);
        if (fill) {
            engine::Vec3 s = fill->localScale();
            // Only x goes to 0, so the empty bar keeps its height and depth.
            fill->setLocalScale({0, s.y, s.z});
        }
    }
    // The early exits above leave m_listening false, so onDisable() then has nothing to remove.
    Messenger::AddListener(L::ChargeState, this, &ChargeUIManager::OnChargeState);
    Messenger::AddListener(L::ChargeValue, this, &ChargeUIManager::OnChargeValue);
    m_listening = true;
}

void ChargeUIManager::onDisable() {
    if (!m_listening) return;
    Messenger::RemoveListener(L::ChargeState, this, &ChargeUIManager::OnChargeState);
    Messenger::RemoveListener(L::ChargeValue, this, &ChargeUIManager::OnChargeValue);
    m_listening = false;
}

void ChargeUIManager::OnChargeState(int index, bool shown, engine::Vec3 pos) {
    if (index < 0 || static_cast<size_t>(index) >= ChargeUIList.size())
        throw std::out_of_range("no charge bar " + std::to_string(index));
    auto* bar = ChargeUIList[static_cast<size_t>(index)].get();
    if (!bar) return;
    bar->setActive(shown);
    if (shown) bar->transform().setPosition(pos);
}

void ChargeUIManager::OnChargeValue(int index, float value, engine::Vec3 pos) {
    if (index < 0 || static_cast<size_t>(index) >= ChargeUIList.size())
        throw std::out_of_range("no charge bar " + std::to_string(index));
    if (auto* fill = fillList[static_cast<size_t>(index)].get()) {
        engine::Vec3 s = fill->transform().localScale();
        fill->transform().setLocalScale({value, s.y, s.z});
    }
    // The bar follows the position even while hidden or without a fill.
    if (auto* bar = ChargeUIList[static_cast<size_t>(index)].get()) bar->transform().setPosition(pos);
}
