#pragma once
// Base of the computer brains the match controller gives every character the player does not
// steer when the match starts.
#include "engine/scene/Component.h"

class BaseAI : public engine::Component {
public:
    /// A child's brain waits a moment before it sets off.
    virtual void DelayToMove() {}
};
