/*
 * Sends the snake to a hiding spot at most once. After the wait and the game-over step, HideOnce
 * makes its single Move and keeps returning Running; update does nothing while game speed is below
 * 0.5.
 */
#include "characters/WaitingSnakeAI.h"

#include "characters/BaseControl.h"
#include "characters/FurnitureTag.h"
#include "characters/MatchContext.h"
#include "characters/PersonEyes.h"

using engine::bt::Status;

std::unique_ptr<engine::bt::Node> WaitingSnakeAI::BuildTree() {
    auto root = std::make_unique<engine::bt::Sequence>("躲一次");
    root->wait("反应", PersonEyes::kReaction)
        .action("游戏结束判断", [this] { return IsGameOver(); })
        .action("躲起来", [this] { return HideOnce(); });
    return root;
}

void WaitingSnakeAI::update() {
    if (MatchContext::Current()->GameSpeed() < 0.5f || !m_control) return;
    BaseAI::update();
    RunAtJoystickSpeed();
}

Status WaitingSnakeAI::HideOnce() {
    if (!m_setOff) {
        // Set before the lookup, so a search that finds nothing is not repeated.
        m_setOff = true;
        if (auto spot = FurnitureTag::FindNearCollPosition(transform().position())) m_control->Move(*spot);
    }
    // Never done: the tree stays here, and the snake stays where it went.
    return Status::Running;
}
