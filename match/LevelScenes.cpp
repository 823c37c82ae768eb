#include "match/LevelScenes.h"

#include <cstdio>

#include "characters/BaseControl.h"
#include "characters/LocalNavMeshBuilder.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
}  // namespace

bool LevelScenes::IsLoopLevel() { return Run().rules.IsLoopLevel(Run().level().Value()); }

void LevelScenes::UpdateRandomLv() {
    const LevelRules& rules = Run().rules;
    Run().randomLevel().SetValue(engine::Random::range(rules.FirstLoopScene(), rules.LastLoopScene() + 1));
}

int LevelScenes::GetLevelIndex(int level) { return Run().rules.CountdownLevel(level); }

// The last level number replays its loop scene.
void LevelScenes::AddLevel() { Run().level().SetValue(Run().rules.Next(Run().level().Value())); }

std::string LevelScenes::CurrentSceneName() {
    int l = Run().level().Value();
    const int n = IsLoopLevel() ? Run().randomLevel().Value() : l;
    return "level" + std::to_string(n);
}

namespace {
engine::Routine ClearWhenLoaded(engine::AsyncOp op, std::string scene) {
    co_await engine::WaitFor{op};
    Run().isLoadLevel = false;
    std::string why = op.ok() ? std::string() : op.error();
    // A level that loads but whose walkable mesh cannot be built cannot be played either.
    if (why.empty())
        if (auto* nav = engine::SceneManager::get().findObjectOfType<LocalNavMeshBuilder>();
            nav && !nav->BuildProblem().empty())
            why = "scene " + scene + ": its walkable mesh cannot be built: " + nav->BuildProblem();
    if (why.empty()) co_return;
    engine::log::error("scene load failed: " + why);
    // The scenes come from the bundles read at launch: one that does not load is damaged
    // content, and the run ends on it (exit 3) rather than sitting on the last screen.
    Run().loadFailed = true;
}
}  // namespace

engine::AsyncOp LevelScenes::LoadScene() { return LoadScene(CurrentSceneName()); }

engine::AsyncOp LevelScenes::LoadScene(std::string_view _sceneName) {
    if (Run().isLoadLevel) return engine::AsyncOp::failed("busy");
    Run().isLoadLevel = true;
    engine::AsyncOp op = BundleManager::LoadScene(LevelBundle, _sceneName);
    engine::Routines::get().start(nullptr, ClearWhenLoaded(op, std::string(_sceneName)));
    return op;
}

std::string LevelScenes::ProgressionLevelText(int level) {
    // Three digits at least, the sign before them: -10 gives Level-010.
    char buf[32];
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
    if (progressionStatus.empty()) return;
    GameManager* gm = GameManager::Existing();
    BaseControl* player = gm ? gm->localPlayer() : nullptr;
    kits.analytics().progressionEvent(progressionStatus, ProgressionLevelText(l),
                                      player && player->IsSnack() ? "Snack" : "Child");
}

void LevelScenes::LevelStartedEvent() { SendLevelEvent("level started", "start"); }
void LevelScenes::LevelCompleteEvent() { SendLevelEvent("level complete", "complete"); }
void LevelScenes::LevelFailedEvent() { SendLevelEvent("level failed", "fail"); }
void LevelScenes::LevelRestartEvent() { SendLevelEvent("level restart", ""); }
