#pragma once
// A snake-eating animal on the child side (a cat): it charges and flips furniture, bites the
// nearest visible snake in reach and grows fat like a child, but it bites a long snake one body
// part at a time, breaks a breakable piece at the end of a charge instead of flipping it, and
// with `canCut` first bites open a breakable holder a snake sits in. A holder with a "Bottle" in
// it is a trap: the animal is frightened off and the match fails. It has no weapon.
#include <vector>

#include "characters/HunterControl.h"

class FurnitureTag;

class AnimalControl : public HunterControl {
public:
    AnimalControl();

    // --- scene fields ---
    /// Bite reach, 3D.
    float eatSnackDistance = 0.8f;
    /// Bites first break a breakable holder around the snake.
    bool canCut = false;
    /// The fatness shows on its shape.
    bool canFat = true;

    static constexpr float kEatTime = 0.8f;
    /// From the bite on a "Bottle" to the failed match.
    static constexpr float kBottleTest = 0.4f;
    static constexpr float kFleeAfter = 1.5f;
    static constexpr float kFailAfter = 2.0f;

    void EatSnake(BaseControl* control);
    void EatSmallSnake(engine::GameObject* target) override;
    /// Frightened off by a bottle: it walks no more, whatever was to give its agent back.
    bool IsFrightened() const { return m_frightened; }
    void SetAgentEnabled(bool enabled) override;

    static void describeFields(engine::Fields<AnimalControl>& f);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void Charge();
    void BiteCheck();
    void BottleTest(engine::Ref<BaseControl> snake, bool bottle);

    bool m_frightened = false;
};
