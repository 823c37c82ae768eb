#pragma once
// On every character the player can steer: the speed factor that timed buffs raise and lower.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class MovementComponent : public engine::Component {
public:
    float MovementSpeed = 1.0f;
    static void describeFields(engine::Fields<MovementComponent>& f) {
        f.add("MovementSpeed", &MovementComponent::MovementSpeed);
    }
};
