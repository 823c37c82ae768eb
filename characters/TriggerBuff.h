#pragma once
// Pick-ups: triggers lying in a level that act on the player's character when it walks into
// them, then vanish; anything else walking through leaves them lying. A weapon arms the
// player's child for 10 s, a pepper gives the player's snake a second bite, a speed boost
// starts the level's timed speed buff. With a positive `LifeTime` a pick-up vanishes by itself
// after that many seconds.
#include <memory>
#include <string_view>

#include "characters/ChildControl.h"
#include "core/MyTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class TriggerBuff : public engine::Component {
public:
    /// -1: lies until taken; above 0: seconds before it vanishes.
    float LifeTime = -1.0f;

    /// Never vanishes by itself (a pick-up shown in the showroom).
    void NoDestroy();
    void onTriggerEnter(engine::Collider& other) override;

    template <class T>
    static void describeFields(engine::Fields<T>& f) {
        f.add("LifeTime", &TriggerBuff::LifeTime);
    }

protected:
    void start() override;
    void update() override;
    /// Acts on the character at `node` if it may take this pick-up; false leaves it lying.
    virtual bool Take(engine::GameObject& node) = 0;

private:
    std::unique_ptr<MyTimer> timer;
    bool m_taken = false;
};

/// A weapon for the player's child.
class HammerTriggerBuff final : public TriggerBuff {
public:
    EWeapon weaponType = EWeapon::Hammer;
    static void describeFields(engine::Fields<HammerTriggerBuff>& f) {
        TriggerBuff::describeFields(f);
        f.add("weaponType", &HammerTriggerBuff::weaponType);
    }

protected:
    bool Take(engine::GameObject& node) override;
};

/// A second bite for the player's snake.
class PepperTriggerBuff final : public TriggerBuff {
protected:
    bool Take(engine::GameObject& node) override;
};

/// The level's timed speed buff, for the player's character if it can take buffs.
class SpeedTriggerBuff final : public TriggerBuff {
protected:
    bool Take(engine::GameObject& node) override;
};
