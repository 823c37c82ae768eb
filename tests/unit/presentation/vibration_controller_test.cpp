// The haptics script for templates: it starts the haptics, pulses lightly only while its switch
// is on, and gives the haptics up when it goes.
#include <gtest/gtest.h>

#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "presentation/VibrationController.h"
#include "support/GameFixture.h"

namespace {

// The fixture keeps the event log's records in memory once the base set-up is done, so that
// Calls() can list, in order, the calls the haptics kit received. The test judges the controller
// by that list.
class VibrationControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::EventLog::get().keepInMemory(true);
    }
    static std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const auto& r : engine::EventLog::get().records())
            if (r["type"] == "kit" && r["kit"] == "haptics") out.push_back(r["call"].get<std::string>());
        return out;
    }
};

TEST_F(VibrationControllerTest, PulsesLightlyWhileOnAndReleasesTheHapticsWhenDestroyed) {
    LoadScene("s", engine::Json::array(
                       {{{"id", 1}, {"name", "Buzzer"}, {"components", {{{"type", "VibrationController"}}}}}}));
    VibrationController* v = VibrationController::instance();
    ASSERT_NE(v, nullptr);
    v->Impact();
    v->vibrate = false;
    v->Impact();
    // The frame that runs next lets the destruction be carried out before the instance and the
    // calls are checked.
    engine::GameObject::destroy(&v->gameObject());
    RunFrames(1);
    EXPECT_EQ(VibrationController::instance(), nullptr);
    // Two Impact() calls leave one light_impact, because the second was made with vibrate off.
    // Comparing the whole list also rules out extra calls.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"setup", "light_impact", "release"}));
}

}  // namespace
