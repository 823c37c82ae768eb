// A scripted finger drag on the floating joystick steers the player as the direction says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameRun.h"
#include "characters/BaseControl.h"
#include "engine/scene/GameObject.h"
#include "match/GameManager.h"

namespace fs = std::filesystem;

TEST(ScriptedDrag, UpOnScreenRunsTowardsNegativeZAtTheJoystickSpeed) {
    fs::path dir = fs::temp_directory_path() / ("sh-drag-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.json")
        << R"([{"frame": 30, "tap": "GamePanel/m_Btn_Play"}, {"frame": 60, "drag": [[0.5, 0.8], [0.5, 0.7]], "for": 2}])";
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = (dir / "data").string();
    cl.script = (dir / "script.json").string();
    cl.frames = 140;
    engine::Vec3 at90{}, at120{};  // frames 65 and 95: in the open, before the table
    RunHooks hooks;
    hooks.afterFrame = [&](uint64_t frame) {
        GameManager* gm = GameManager::Existing();
        BaseControl* p = gm ? gm->localPlayer() : nullptr;
        if (p && frame == 65) at90 = p->transform().position();
        if (p && frame == 95) at120 = p->transform().position();
        return true;
    };
    std::ostringstream out, err;
    RunSummary s = RunGame(cl, SH_BIN_DIR, out, err, hooks);
    ResetGameState();
    fs::remove_all(dir);
    ASSERT_EQ(s.exitCode, 0) << err.str();
    engine::Vec3 d = at120 - at90;  // half a second of full-stick running
    EXPECT_NEAR(d.z, -1.75f, 0.15f);
    EXPECT_NEAR(d.x, 0.0f, 0.1f);
}
