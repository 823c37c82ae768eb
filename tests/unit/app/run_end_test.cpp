// How a run goes: one that its caller stops on purpose (a benchmark, a tool) is not a run that
// missed its goal, so it ends with exit 0 and logs no error; the walkable mesh is rebuilt inline
// where runs must repeat, on the worker in a person's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameRun.h"
#include "engine/nav/NavWorld.h"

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

struct RunKind {
    const char* name;
    bool headless, fixedStep, synchronous;
};

class RunRebuilds : public ::testing::TestWithParam<RunKind> {};

TEST_P(RunRebuilds, InlineWhereRunsMustRepeatOnTheWorkerInAWindow) {
    const RunKind& k = GetParam();
    fs::path dir = fs::temp_directory_path() / ("sh-run-rebuilds-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    CommandLine cl;
    cl.headless = k.headless;
    cl.fixedStep = k.fixedStep;
    cl.dataDir = (dir / "data").string();
    cl.frames = 3;
    RunHooks hooks;
    if (!k.headless) hooks.beforeFrame = [] { return RunHooks::Step::Run; };  // a window's driver
    bool synchronous = !k.synchronous;
    hooks.afterFrame = [&](uint64_t) {
        synchronous = engine::NavWorld::get().synchronous();
        return true;
    };
    std::ostringstream out, err;
    RunSummary s = RunGame(cl, SH_BIN_DIR, out, err, hooks);
    ResetGameState();
    fs::remove_all(dir);
    EXPECT_EQ(s.exitCode, 0) << err.str();
    EXPECT_EQ(synchronous, k.synchronous);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunRebuilds,
                         ::testing::Values(RunKind{"Headless", true, false, true},
                                           RunKind{"WindowFixedStep", false, true, true},
                                           RunKind{"Window", false, false, false}),
                         [](const ::testing::TestParamInfo<RunKind>& i) { return std::string(i.param.name); });
