/*
 * Checks that a Slider keeps its value between its ends and that change listeners hear about real
 * changes only, with InputField held to the same listener rule.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/InputField.h"

namespace {

TEST(Slider, ValueStaysBetweenTheEndsEitherWayRound) {
    struct Case {
        float minValue, maxValue, given, expected, normalized;
    };
    // The normalized value is (value - min) / (max - min), which also works for reversed ends:
    // (2.5 - 10) / (0 - 10) = 0.75. Where the ends meet that would divide by zero, so 0 is
    // expected.
    const Case cases[] = {
        {0, 10, 5, 5, 0.5f}, {0, 10, -3, 0, 0},          {0, 10, 12, 10, 1},
        {10, 0, 12, 10, 0},  {10, 0, 2.5f, 2.5f, 0.75f},  // reversed ends
        {4, 4, 9, 4, 0},                                  // ends meet
    };
    for (const auto& c : cases) {
        engine::Slider s;
        s.setMinValue(c.minValue);
        s.setMaxValue(c.maxValue);
        // Given after both ends, so that it is clamped against the finished range.
        s.setValue(c.given);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.minValue << ".." << c.maxValue << " <- " << c.given;
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.minValue << ".." << c.maxValue << " <- " << c.given;
    }
}

TEST(Slider, ListenersHearOnlyChangesAfterClamping) {
    engine::Slider s;  // 0..1
    std::vector<float> heard;
    s.onValueChanged().addListener([&](float v) { heard.push_back(v); });
    s.setValue(0.5f);
    s.setValue(0.5f);
    s.setValue(3.0f);
    s.setValue(1.0f);  // already 1 after clamping
    // Setting the normalized value must reach the listeners too, and they hear the plain value.
    s.setNormalizedValue(0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.0f}));

    engine::InputField field;
    std::vector<std::string> texts;
    field.onValueChanged().addListener([&](const std::string& t) { texts.push_back(t); });
    field.setText("a");
    field.setText("a");
    // Emptying the text is a change like any other and must be heard.
    field.setText("");
    EXPECT_EQ(texts, (std::vector<std::string>{"a", ""}));
}

}  // namespace
