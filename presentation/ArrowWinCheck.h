#pragma once
// The exit of an escape level: any snake that reaches its trigger (the player's or a computer
// one) wins the level for the player, once.
#include "core/BindableProperty.h"
#include "engine/scene/Component.h"

class ArrowWinCheck final : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    /// Turns true when a snake reached the exit and won the level (a level's closing shot
    /// listens to it).
    BindableProperty<bool> Reached{false};
};
