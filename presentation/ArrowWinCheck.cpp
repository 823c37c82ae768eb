/*
 * Ignores contacts without a running match or from characters that are not snacks, then calls
 * GameWin before raising Reached, so its listeners run after the win call.
 */
#include "presentation/ArrowWinCheck.h"

#include "characters/BaseControl.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "match/GameManager.h"

void ArrowWinCheck::onTriggerEnter(engine::Collider& other) {
    GameManager* gm = GameManager::Existing();
    if (!gm || gm->IsGameOver()) return;
    const BaseControl* character = other.gameObject().getComponent<BaseControl>();
    if (!character || !character->IsSnack()) return;
    gm->GameWin("Win");
    Reached.SetValue(true);
}
