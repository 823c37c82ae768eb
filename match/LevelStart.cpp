#include "match/LevelStart.h"

#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "match/BundleManager.h"
#include "match/GameData.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"

void _LevelStart::describeFields(engine::Fields<_LevelStart>& f) {
    f.add("debugConsolePrefab", &_LevelStart::debugConsolePrefab).add("delayPlay", &_LevelStart::delayPlay);
}

void _LevelStart::awake() {
    auto& scenes = engine::SceneManager::get();
    scenes.markPersistent(&gameObject());
    if (GameData::GetShowDebug() == 1 && !debugConsolePrefab.empty()) scenes.instantiate(debugConsolePrefab.path);
    // The ads manager lives from here on, before any screen asks it for an ad.
    if (RunAds* ads = MatchPorts::get().ads) ads->Create();
    auto& kits = engine::Kits::get();
    if (!kits.publisher().isInitialized()) {
        kits.publisher().onInitialized([] { engine::log::info("<color=green>QuillKit Init</color>"); });
        kits.publisher().initialize();
    }
    if (!kits.ads().isInitialized()) {
        kits.ads().onInitialized([] {});
        kits.ads().initialize();
    }
    // 60 frames a second is the drivers' own pace.
    kits.haptics().setup();
    engine::Routines::get().start(this, LoadFirstLevel());
}

engine::Routine _LevelStart::LoadFirstLevel() {
    engine::AsyncOp init = BundleManager::Init();
    co_await engine::WaitFor{init};
    if (!init.ok()) {
        engine::log::error(init.error());
        MatchPorts::get().Run().loadFailed = true;
        co_return;
    }
    // A saved level the game cannot play opens as level 1 already (LevelScenes::level). A scene
    // that does not load is damaged content: the load says why and the run ends on it (exit 3),
    // with the saved progress as it was, so that nothing is written over a level that is fine.
    LevelFlow::OpenCurrentLevel();
}
