#include "match/LevelScenes.h"

#include <cstdio>

#include "characters/BaseControl.h"
#include "characters/LocalNavMeshBuilder.h"
#include "core/LevelRules.h"
#include "core/RunState.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "match/BundleManager.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/PrefKeys.h"

namespace {
// The observables are made on first use, from the store as it is then.
struct LevelScenesRun {
    std::unique_ptr<BindableProperty<int>> level;
    std::unique_ptr<BindableProperty<int>> randomLevel;
    bool isLoadLevel = false;
    bool loadFailed = false;
};
LevelScenesRun& Run() { return RunState::get<LevelScenesRun>(); }

// A saved value the game cannot play (a damaged store, a tester's typo) plays the nearest one
// that it can; the store keeps what it had until the game writes the next level.
int PlayableLevel(int saved) {
    if (LevelScenes::IsPlayable(saved)) return saved;
    engine::log::warning("saved level " + std::to_string(saved) + " is no level the game plays; level 1 plays");
    return 1;
}

int PlayableRandomLevel(int saved) {
    const LevelRules& rules = LevelRules::Current();
    const int first = rules.FirstLoopScene(), last = rules.LastLoopScene();
    if (saved >= first && saved <= last) return saved;
    const int nearest = saved < first ? first : last;
    engine::log::warning("saved loop scene " + std::to_string(saved) + " is not one of levels " +
                         std::to_string(first) + " to " + std::to_string(last) + "; level " + std::to_string(nearest) +
                         " plays");
    return nearest;
}
}  // namespace

bool LevelScenes::IsPlayable(int level) { return level >= 1 || LevelRules::Current().Has(level); }

bool& LevelScenes::isLoadLevel() { return Run().isLoadLevel; }
bool& LevelScenes::loadFailed() { return Run().loadFailed; }

BindableProperty<int>& LevelScenes::level() {
    auto& run = Run();
    if (!run.level) {
        run.level = std::make_unique<BindableProperty<int>>(PlayableLevel(GameData::GetLevel()));
        BindableProperty<int>* p = run.level.get();
        p->OnChange += [p] { GameData::SetLevel(p->Value()); };
    }
    return *run.level;
}

BindableProperty<int>& LevelScenes::randomLevel() {
    auto& run = Run();
    if (!run.randomLevel) {
        // The default (no key yet) is the design's 1; only a stored value is a damaged one.
        int saved = GameData::GetRandomLevel();
        if (engine::prefs().hasKey(PrefKeys::RandomLevel)) saved = PlayableRandomLevel(saved);
        run.randomLevel = std::make_unique<BindableProperty<int>>(saved);
        BindableProperty<int>* p = run.randomLevel.get();
        p->OnChange += [p] { GameData::SetRandomLevel(p->Value()); };
    }
    return *run.randomLevel;
}

bool LevelScenes::IsLoopLevel() { return LevelRules::Current().IsLoopLevel(level().Value()); }

void LevelScenes::UpdateRandomLv() {
    const LevelRules& rules = LevelRules::Current();
    randomLevel().SetValue(engine::Random::range(rules.FirstLoopScene(), rules.LastLoopScene() + 1));
}

int LevelScenes::GetLevelIndex(int level) { return LevelRules::Current().CountdownLevel(level); }

// The last level number replays its loop scene.
void LevelScenes::AddLevel() { level().SetValue(LevelRules::Current().Next(level().Value())); }

std::string LevelScenes::CurrentSceneName() {
    int l = level().Value();
    const int n = IsLoopLevel() ? randomLevel().Value() : l;
    return "level" + std::to_string(n);
}

namespace {
engine::Routine ClearWhenLoaded(engine::AsyncOp op, std::string scene) {
    co_await engine::WaitFor{op};
    LevelScenes::isLoadLevel() = false;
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
    LevelScenes::loadFailed() = true;
}
}  // namespace

engine::AsyncOp LevelScenes::LoadScene() { return LoadScene(CurrentSceneName()); }

engine::AsyncOp LevelScenes::LoadScene(std::string_view _sceneName) {
    if (isLoadLevel()) return engine::AsyncOp::failed("busy");
    isLoadLevel() = true;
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
    int l = level().Value();
    engine::Json params{{"level", l}, {"ABtest", GameManager::abConfig().ab_experiment_group}};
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
