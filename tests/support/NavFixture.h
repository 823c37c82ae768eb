#pragma once
// The navigation tests' fixture: a clean engine and navigation, rebuilds finished at once, and
// the small agent type the tests' rooms are measured for; with boxes, area boxes and a floor to
// build from.
#include <gtest/gtest.h>

#include "engine/nav/NavWorld.h"

namespace navtest {
/// Agents 0.25 m in radius, 0.5 m tall (under a 0.55 m table top), climbing 0.2 m; plans kept
/// while the target moves less than 0.15 m.
engine::NavSettings SmallAgents();
inline engine::NavSourceBox Box(engine::Vec3 mn, engine::Vec3 mx, engine::Quat q = {}) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f, q};
}
inline engine::NavAreaBox Area(engine::Vec3 mn, engine::Vec3 mx, int area, engine::Quat q = {}) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f, q, area};
}
/// A floor 2*half metres square, its top at y = 0, 0.2 m thick.
engine::NavBuildInput Floor(float half);
}  // namespace navtest

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static engine::NavWorld& nav() { return engine::NavWorld::get(); }
};
