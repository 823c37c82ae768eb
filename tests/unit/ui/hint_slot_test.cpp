// Where a hint bubble stands: the band that covers neither the player nor the snakes, the upper
// one when both are clear, the player counting more than a snake.
#include <gtest/gtest.h>

#include <vector>

#include "ui/HintSlot.h"

namespace {

using Box = HintSlot::Box;

struct SlotCase {
    const char* what;
    std::vector<Box> boxes;
    HintSlot::Slot current;
    HintSlot::Slot expected;
};

class HintSlotChoice : public ::testing::TestWithParam<SlotCase> {};

TEST_P(HintSlotChoice, TakesTheBandThatCoversLess) {
    const SlotCase& c = GetParam();
    EXPECT_EQ(HintSlot::Choose(c.boxes, c.current), c.expected) << c.what;
}

// Boxes in screen fractions from the bottom left: x0, y0, x1, y1, weight.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintSlotChoice,
    ::testing::Values(
        SlotCase{"nothing on screen", {}, HintSlot::Upper, HintSlot::Upper},
        SlotCase{"both clear: it stays where it is", {{0.4f, 0.4f, 0.5f, 0.5f, 3}}, HintSlot::Lower, HintSlot::Lower},
        SlotCase{"the player under the upper band", {{0.4f, 0.6f, 0.55f, 0.75f, 3}}, HintSlot::Upper, HintSlot::Lower},
        SlotCase{"a snake under the lower band", {{0.4f, 0.22f, 0.5f, 0.27f, 1}}, HintSlot::Lower, HintSlot::Upper},
        SlotCase{"the player above, a snake below: the player wins",
                 {{0.4f, 0.6f, 0.55f, 0.75f, 3}, {0.4f, 0.15f, 0.55f, 0.3f, 1}},
                 HintSlot::Upper,
                 HintSlot::Lower},
        SlotCase{"beside the bands counts nothing", {{0.0f, 0.6f, 0.1f, 0.75f, 3}}, HintSlot::Lower, HintSlot::Lower}));

}  // namespace
