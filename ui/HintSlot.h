#pragma once
// Where a hint bubble stands: one of two bands of the screen, the upper one (under the
// countdown's warning) or the lower one (over the joystick's area, which the camera keeps the
// player out of), whichever covers less of the player and the snakes. Every bubble of the match
// (the goal, the flip, the tutorial's) goes through here, so that they share one place.
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class GameObject;
}

class HintSlot {
public:
    enum Slot { Upper = 0, Lower = 1 };
    /// The bands, in screen fractions from the bottom (y) and the left (x).
    static constexpr float kUpperMin = 0.635f, kUpperMax = 0.725f;
    static constexpr float kLowerMin = 0.2f, kLowerMax = 0.29f;  // over the Play button's row
    static constexpr float kLeft = 0.12f, kRight = 0.88f;

    /// A character's box on the screen in the same fractions; `weight` says how much covering
    /// it counts (the player more than a snake).
    struct Box {
        float x0, y0, x1, y1, weight;
    };
    /// The slot for these boxes: the upper one unless it covers more than the lower one;
    /// `current` is kept when both cover the same.
    static Slot Choose(const std::vector<Box>& boxes, Slot current);
    /// The boxes of the match's player and snakes as the main camera shows them now.
    static void Gather(std::vector<Box>& out);
    /// Puts the bubble's rectangle in the slot (its anchors, across the bands' width).
    static void Place(engine::GameObject& bubble, Slot slot);
    /// How much of the slot the boxes cover, weighted.
    static float Covered(const std::vector<Box>& boxes, Slot slot);
};
