#include "match/LevelFlow.h"

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/prefs/Prefs.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

namespace {
RunContext& Run() { return MatchPorts::get().Run(); }
}  // namespace

void LevelFlow::Next() {
    // The level and its loop scene are saved as one (with the payout, when the caller holds a
    // scope of its own around this).
    engine::PrefStore::Transaction next(engine::prefs());
    LevelScenes::LevelCompleteEvent();
    LevelScenes::AddLevel();
    if (LevelScenes::IsLoopLevel()) LevelScenes::UpdateRandomLv();
    LevelScenes::LoadScene();
}

void LevelFlow::NextAfterVideo() {
    engine::PrefStore::Transaction next(engine::prefs());
    LevelScenes::AddLevel();
    LevelScenes::LoadScene();
}

void LevelFlow::Replay() {
    LevelScenes::LevelRestartEvent();
    LevelScenes::LoadScene();
}

void LevelFlow::OpenCurrentLevel() { LevelScenes::LoadScene(); }

void LevelFlow::JumpTo(int level) {
    engine::PrefStore::Transaction jump(engine::prefs());
    Run().level().SetValue(level);
    if (LevelScenes::IsLoopLevel()) LevelScenes::UpdateRandomLv();
    LevelScenes::LoadScene();
}

void LevelFlow::Revive() {
    // Whatever the match controller keeps of a revive is saved as one.
    engine::PrefStore::Transaction revive(engine::prefs());
    Messenger::Broadcast(ConstDefine::Listener::Revive);
}

bool LevelFlow::ToShowroom(SceneType kind) {
    if (Run().isLoadLevel) return false;
    Run().sceneType = kind;
    LevelScenes::LoadScene(ConstDefine::specialScene);
    return true;
}

void LevelFlow::ToSkinShop() {
    Run().sceneType = SceneType::SkinScene;
    LevelScenes::LoadScene(ConstDefine::specialScene);
}

void LevelFlow::BackFromSkinShop() {
    Run().sceneType = SceneType::Level;
    LevelScenes::LoadScene();
}
