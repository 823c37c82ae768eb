/*
 * Moves the run's level number on, draws its loop scene and reports level events to the kits. All
 * state is the run's, reached through MatchPorts, so that must be set up first. An event reads the
 * level at the moment of the call, so LevelFlow::Next sends the completion before AddLevel.
 */
#include "match/LevelScenes.h"

#include <cstdio>

#include "characters/BaseControl.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Json.h"
#include "match/GameManager.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
}  // namespace

void LevelScenes::UpdateRandomLv() {
    const LevelRules& rules = Run().rules;
    // The upper bound is exclusive, hence the +1; the previous draw is not excluded, so a scene
    // can repeat.
    Run().randomLevel().SetValue(engine::Random::range(rules.FirstLoopScene(), rules.LastLoopScene() + 1));
}

int LevelScenes::GetLevelIndex(int level) { return Run().rules.CountdownLevel(level); }

// The last level number replays its loop scene.
void LevelScenes::AddLevel() { Run().level().SetValue(Run().rules.Next(Run().level().Value())); }

std::string LevelScenes::ProgressionLevelText(int level) {
    // Three digits at least, the sign before them: -10 gives Level-010.
    char buf[32];
    // With %03d the sign would take up width, and -10 would give Level-10. Widening before
    // negating keeps the smallest int from overflowing.
    if (level < 0)
        std::snprintf(buf, sizeof buf, "Level-%03lld", -static_cast<long long>(level));
    else
        std::snprintf(buf, sizeof buf, "Level%03d", level);
    return buf;
}

void LevelScenes::SendLevelEvent(std::string_view kind, std::string_view progressionStatus) {
    int l = Run().level().Value();
    engine::Json params{{"level", l}, {"ABtest", Run().abConfig.ab_experiment_group}};
    auto& kits = engine::Kits::get();
    kits.publisher().levelEvent(kind, params);
    // A restart passes an empty status, so only the publisher hears of it.
    if (progressionStatus.empty()) return;
    GameManager* gm = GameManager::Existing();
    BaseControl* player = gm ? gm->localPlayer() : nullptr;
    // Without a match or a player, the side is reported as Child.
    kits.analytics().progressionEvent(progressionStatus, ProgressionLevelText(l),
                                      player && player->IsSnack() ? "Snack" : "Child");
}

void LevelScenes::LevelStartedEvent() { SendLevelEvent("level started", "start"); }
void LevelScenes::LevelCompleteEvent() { SendLevelEvent("level complete", "complete"); }
void LevelScenes::LevelFailedEvent() { SendLevelEvent("level failed", "fail"); }
void LevelScenes::LevelRestartEvent() { SendLevelEvent("level restart", ""); }
