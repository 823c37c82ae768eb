#include "match/LevelFlow.h"

#include "characters/LocalNavMeshBuilder.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "match/BundleManager.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }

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

// Loads a scene of the level bundle, the one lookup of its name; a request while one runs is
// dropped (the returned operation then fails with "busy").
engine::AsyncOp LoadScene(std::string_view _sceneName) {
    if (Run().isLoadLevel) return engine::AsyncOp::failed("busy");
    Run().isLoadLevel = true;
    engine::AsyncOp op = BundleManager::LoadScene(LevelScenes::LevelBundle, _sceneName);
    engine::Routines::get().start(nullptr, ClearWhenLoaded(op, std::string(_sceneName)));
    return op;
}

// The scene of the level the run stands on.
void OpenLevelScene() { LoadScene(Run().CurrentSceneName()); }
}  // namespace

void LevelFlow::Next() {
    // The level and its loop scene are saved as one (with the payout, when the caller holds a
    // scope of its own around this).
    engine::PrefStore::Transaction next(engine::prefs());
    LevelScenes::LevelCompleteEvent();
    LevelScenes::AddLevel();
    if (Run().IsLoopLevel()) LevelScenes::UpdateRandomLv();
    OpenLevelScene();
}

void LevelFlow::NextAfterVideo() {
    engine::PrefStore::Transaction next(engine::prefs());
    LevelScenes::AddLevel();
    OpenLevelScene();
}

void LevelFlow::Replay() {
    LevelScenes::LevelRestartEvent();
    OpenLevelScene();
}

void LevelFlow::OpenCurrentLevel() { OpenLevelScene(); }

void LevelFlow::JumpTo(int level) {
    engine::PrefStore::Transaction jump(engine::prefs());
    Run().level().SetValue(level);
    if (Run().IsLoopLevel()) LevelScenes::UpdateRandomLv();
    OpenLevelScene();
}

void LevelFlow::Revive() {
    // Whatever the match controller keeps of a revive is saved as one.
    engine::PrefStore::Transaction revive(engine::prefs());
    Messenger::Broadcast(ConstDefine::Listener::Revive);
}

bool LevelFlow::ToShowroom(SceneType kind) {
    if (Run().isLoadLevel) return false;
    Run().sceneType = kind;
    LoadScene(ConstDefine::specialScene);
    return true;
}

void LevelFlow::ToSkinShop() {
    Run().sceneType = SceneType::SkinScene;
    LoadScene(ConstDefine::specialScene);
}

void LevelFlow::BackFromSkinShop() {
    Run().sceneType = SceneType::Level;
    OpenLevelScene();
}
