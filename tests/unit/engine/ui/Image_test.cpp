/*
 * Checks how Image and CanvasGroup clean up numbers handed to them, through their setters and
 * through template fields applied by the component registry. One table of inputs and expected
 * results drives both clamping tests, so fill amount and alpha are held to the same rule. A last
 * test feeds whole numbers to the fill method and expects those outside the enum to fall back to
 * None.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RegisterUi.h"

namespace {

struct FillCase {
    float given;
    float expected;
};

// NaN needs its own row because comparisons with it are false, so a plain min/max clamp can let it
// through. It must come out as 0, while infinity clamps to 1 like 1.5 does.
const FillCase kFillCases[] = {
    {-0.5f, 0.0f},
    {0.0f, 0.0f},
    {0.25f, 0.25f},
    {1.0f, 1.0f},
    {1.5f, 1.0f},
    {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    {std::numeric_limits<float>::infinity(), 1.0f},
};

TEST(Image, FillAmountIsClampedWhenSetAndWhenReadFromATemplate) {
    engine::registerUiComponents(engine::ComponentRegistry::get());
    const auto& registry = engine::ComponentRegistry::get();
    for (const auto& c : kFillCases) {
        engine::Image set;
        set.setFillAmount(c.given);
        EXPECT_EQ(set.fillAmount(), c.expected) << "set " << c.given;

        if (std::isnan(c.given) || std::isinf(c.given)) continue;  // JSON has no such numbers
        // A fresh Image, so the value can't be left over from the setter half. An out-of-range
        // number such as 1.5 is clamped without being reported as a problem.
        engine::Image read;
        std::vector<std::string> problems;
        registry.applyFields(read, engine::Json{{"fillAmount", c.given}}, {}, problems);
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(read.fillAmount(), c.expected) << "read " << c.given;
    }
}

TEST(Image, CanvasGroupAlphaClampsTheSameWay) {
    for (const auto& c : kFillCases) {
        engine::CanvasGroup g;
        g.setAlpha(c.given);
        EXPECT_EQ(g.alpha(), c.expected) << c.given;
    }
}

TEST(Image, FillMethodFromATemplateThatNamesNoMethodReadsAsNone) {
    engine::registerUiComponents(engine::ComponentRegistry::get());
    const auto& registry = engine::ComponentRegistry::get();
    // 4 is one past Radial360 and -1 is below None, so both sides of the enum's range are tried.
    const std::pair<int, engine::FillMethod> cases[] = {
        {0, engine::FillMethod::None},      {1, engine::FillMethod::Horizontal}, {2, engine::FillMethod::Vertical},
        {3, engine::FillMethod::Radial360}, {4, engine::FillMethod::None},       {-1, engine::FillMethod::None}};
    for (auto [given, expected] : cases) {
        engine::Image img;
        std::vector<std::string> problems;
        registry.applyFields(img, engine::Json{{"fillMethod", given}}, {}, problems);
        EXPECT_EQ(img.fillMethod(), expected) << given;
    }
}

}  // namespace
