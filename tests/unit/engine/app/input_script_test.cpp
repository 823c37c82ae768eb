/*
 * Parses small JSON input scripts and plays them against handlers that write to one list, with the
 * frame number and the time passed in by hand. That list shows both which steps came due and their
 * order, while refused texts must leave an error message.
 */
#include <gtest/gtest.h>

#include "engine/app/InputScript.h"

namespace {

TEST(InputScript, RunsStepsWhenDueInFileOrder) {
    std::string error;
    auto script = engine::InputScript::parse(R"([
        {"frame": 2, "tap": "GamePanel/m_Btn_Play"},
        {"at": 0.5, "joystick": [1, 0], "for": 1.5},
        {"frame": 3, "key": "escape"}])",
                                             error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> seen;
    engine::InputScript::Handlers h;
    h.tap = [&](const std::string& t) { seen.push_back("tap " + t); };
    h.joystick = [&](engine::Vec2 d, float s) {
        seen.push_back("stick " + std::to_string(d.x) + " " + std::to_string(s));
    };
    h.key = [&](const std::string& k) { seen.push_back("key " + k); };
    script->run(1, 0.0, h);
    EXPECT_TRUE(seen.empty());
    // At frame 3 and 0.05 s the tap of frame 2 is overdue and fires. The key's own frame has come,
    // but file order holds it back until the joystick step's 0.5 s.
    script->run(3, 0.05, h);
    ASSERT_EQ(seen.size(), 1u) << "the joystick step is not due, and the key waits behind it";
    script->run(30, 0.5, h);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "tap GamePanel/m_Btn_Play");
    EXPECT_EQ(seen[1], "stick 1.000000 1.500000");
    EXPECT_EQ(seen[2], "key escape");
    EXPECT_TRUE(script->finished());
}

TEST(InputScript, MalformedScriptsAreRefused) {
    // In turn: no array, a step that is no object, no due time, a negative frame, no action, a
    // joystick with one axis, a joystick without its duration, and no JSON.
    const char* cases[] = {"{}",
                           "[1]",
                           R"([{"tap": "A/b"}])",
                           R"([{"frame": -1, "tap": "A/b"}])",
                           R"([{"frame": 1}])",
                           R"([{"frame": 1, "joystick": [1]}])",
                           R"([{"frame": 1, "joystick": [1, 0]}])",
                           "not json"};
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(engine::InputScript::parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
