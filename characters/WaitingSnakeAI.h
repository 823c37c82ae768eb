#pragma once
// A player model (PlayerModel::Hider): the snake a person plays by hiding once under the
// nearest furniture and never touching the screen again. It sets off a reaction time after
// Play and then only waits, found or not.
#include "characters/BaseAI.h"

class WaitingSnakeAI : public BaseAI {
protected:
    void update() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;

private:
    engine::bt::Status HideOnce();
    bool m_setOff = false;
};
