// How a run ends: one that its caller stops on purpose (a benchmark, a tool) is not a run that
// missed its goal, so it ends with exit 0 and logs no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameRun.h"

namespace fs = std::filesystem;

TEST(RunEnd, ARunItsCallerStopsEndsWithoutAnError) {
    fs::path dir = fs::temp_directory_path() / ("sh-run-end-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    CommandLine cl;
    cl.headless = true;  // no length: until the first result, which this run never reaches
    cl.dataDir = (dir / "data").string();
    cl.events = (dir / "events.jsonl").string();
    fs::create_directories(dir);
    RunHooks hooks;
    hooks.afterFrame = [](uint64_t frame) { return frame < 30; };
    std::ostringstream out, err;
    RunSummary s = RunGame(cl, SH_BIN_DIR, out, err, hooks);
    ResetGameState();
    std::ifstream in(dir / "events.jsonl");
    std::stringstream log;
    log << in.rdbuf();
    fs::remove_all(dir);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.frames, 30u);
    EXPECT_EQ(log.str().find("\"level\":\"error\""), std::string::npos) << log.str();
    EXPECT_EQ(err.str(), "");
}
