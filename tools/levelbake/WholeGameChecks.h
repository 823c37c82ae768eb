#pragma once
// The checks of a loaded level that need the whole game (GameChecks): its every component type,
// the run wired as the game wires it, the podium of a duel and the tutorial's guide. The tests
// run them on every level the build baked (and on the baker's fixtures); the baker itself links
// only the game's lower folders. Main thread only.
#include <string>

#include "LevelCheck.h"

namespace levelbake {

class WholeGameChecks final : public GameChecks {
public:
    void SetUp(RunContext& run) override;
    bool Podium() override;
    std::string Check(const LevelSource& level, const BaseControl* preset) override;
};

}  // namespace levelbake
