#pragma once
// A coin lying in the level: the player's character picks it up by touching its trigger, for
// one coin; a sparkle from the object pool marks the spot for a moment. Computer characters
// pass through it.
#include <string_view>

#include "engine/scene/Component.h"

class CoinCheck final : public engine::Component {
public:
    static constexpr std::string_view kEffect = "CoinEffect";
    static constexpr float kEffectSeconds = 1.5f;

    void onTriggerEnter(engine::Collider& other) override;
    bool taken() const { return m_taken; }

private:
    bool m_taken = false;
};
