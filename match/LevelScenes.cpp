#include "match/LevelScenes.h"

#include <cstdio>

#include "characters/BaseControl.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Json.h"
#include "engine/time/Routine.h"
#include "match/BundleManager.h"
#include "match/GameData.h"
#include "match/GameManager.h"

bool LevelScenes::isLoadLevel = false;

BindableProperty<int>& LevelScenes::level() {
    if (!_level) {
        _level = std::make_unique<BindableProperty<int>>(GameData::GetLevel());
        _level->OnChange += [] { GameData::SetLevel(_level->Value()); };
    }
    return *_level;
}

BindableProperty<int>& LevelScenes::randomLevel() {
    if (!_randomLevel) {
        _randomLevel = std::make_unique<BindableProperty<int>>(GameData::GetRandomLevel());
        _randomLevel->OnChange += [] { GameData::SetRandomLevel(_randomLevel->Value()); };
    }
    return *_randomLevel;
}

bool LevelScenes::IsLoopLevel() { return level().Value() > 37; }

void LevelScenes::UpdateRandomLv() { randomLevel().SetValue(engine::Random::range(6, 38)); }

int LevelScenes::GetLevelIndex(int level) {
    if (level < MaxLevel) return level;
    return (level - MaxLevel) % 33 + 5;
}

void LevelScenes::AddLevel() {
    int l = level().Value();
    if (l == 10)
        level().SetValue(-10);
    else if (l == -10)
        level().SetValue(11);
    else
        level().SetValue(l + 1);
}

std::string LevelScenes::CurrentSceneName() {
    int l = level().Value();
    int n = l < 0 ? l : IsLoopLevel() ? randomLevel().Value() : GetLevelIndex(l);
    return "level" + std::to_string(n);
}

namespace {
engine::Routine ClearWhenLoaded(engine::AsyncOp op) {
    co_await engine::WaitFor{op};
    LevelScenes::isLoadLevel = false;
    if (!op.ok()) engine::log::error("scene load failed: " + op.error());
}
}  // namespace

engine::AsyncOp LevelScenes::LoadScene() { return LoadScene(CurrentSceneName()); }

engine::AsyncOp LevelScenes::LoadScene(std::string_view _sceneName) {
    if (isLoadLevel) return engine::AsyncOp::failed("busy");
    isLoadLevel = true;
    engine::AsyncOp op = BundleManager::LoadScene(LevelBundle, _sceneName);
    engine::Routines::get().start(nullptr, ClearWhenLoaded(op));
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
    engine::Json params{{"level", l}, {"ABtest", GameManager::abConfig.ab_experiment_group}};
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

void LevelScenes::ResetForTests() {
    _level.reset();
    _randomLevel.reset();
    isLoadLevel = false;
}
