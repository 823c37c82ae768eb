/*
 * Turns each move into changes of level number or scene kind, followed by a load through
 * LevelScenes. The load comes last because the scene name is worked out from the level and the
 * drawn loop scene at that moment; Revive only broadcasts.
 */
#include "match/LevelFlow.h"

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "match/GameManager.h"
#include "match/LevelScenes.h"

void LevelFlow::Next() {
    // Sent before the number moves, since the event reads the current level: finishing 37 reports
    // 37, then AddLevel gives 38 and a loop scene is drawn.
    LevelScenes::LevelCompleteEvent();
    LevelScenes::AddLevel();
    if (LevelScenes::IsLoopLevel()) LevelScenes::UpdateRandomLv();
    LevelScenes::LoadScene();
}

void LevelFlow::NextAfterVideo() {
    LevelScenes::AddLevel();
    LevelScenes::LoadScene();
}

void LevelFlow::Replay() {
    LevelScenes::LevelRestartEvent();
    LevelScenes::LoadScene();
}

void LevelFlow::OpenCurrentLevel() { LevelScenes::LoadScene(); }

void LevelFlow::JumpTo(int level) {
    LevelScenes::level().SetValue(level);
    if (LevelScenes::IsLoopLevel()) LevelScenes::UpdateRandomLv();
    LevelScenes::LoadScene();
}

void LevelFlow::Revive() { Messenger::Broadcast(ConstDefine::Listener::Revive); }

bool LevelFlow::ToShowroom(SceneType kind) {
    // Tested before the kind is written, so a load under way keeps its own.
    if (LevelScenes::isLoadLevel()) return false;
    GameManager::sceneType() = kind;
    LevelScenes::LoadScene(ConstDefine::specialScene);
    return true;
}

void LevelFlow::ToSkinShop() {
    GameManager::sceneType() = SceneType::SkinScene;
    LevelScenes::LoadScene(ConstDefine::specialScene);
}

void LevelFlow::BackFromSkinShop() {
    GameManager::sceneType() = SceneType::Level;
    LevelScenes::LoadScene();
}
