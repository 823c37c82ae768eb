/*
 * Ties the shared engine, match and character code to this game's own classes, by name and by
 * pointer. Registration fills a component registry with a type for each name; wiring then points
 * the match's and the characters' port tables at one set of objects taken from RunState and at the
 * RunContext passed in. Unwiring takes back only the pointers to that context, and must be given
 * the same context that was wired.
 */
#include "app/GameRegistry.h"

#include "characters/CharacterPorts.h"
#include "characters/MatchContext.h"
#include "core/RunState.h"
#include "core/SoundIds.h"
#include "engine/app/EngineComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/TapFeedback.h"
#include "match/MatchComponents.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "presentation/ArrorAnimator.h"
#include "presentation/ArrowWinCheck.h"
#include "presentation/AudioManager.h"
#include "presentation/CharacterAudio.h"
#include "presentation/CoinCheck.h"
#include "presentation/FllowObject.h"
#include "presentation/MatchCameraMoves.h"
#include "presentation/PostProcessing.h"
#include "presentation/VibrationController.h"
#include "presentation/WallTransparent.h"
#include "services/AdsManager.h"
#include "services/KitAds.h"
#include "ui/ChargeUIManager.h"
#include "ui/CountryUI.h"
#include "ui/ExitPointer.h"
#include "ui/GameEndPodium.h"
#include "ui/GameOverAnimation.h"
#include "ui/GamePanel.h"
#include "ui/GetNewPropPanel.h"
#include "ui/GetNewSkinPanel.h"
#include "ui/GuidePanel.h"
#include "ui/JoystickPanel.h"
#include "ui/KillSnackUI.h"
#include "ui/LevelGuide.h"
#include "ui/LocalPlayerSetting.h"
#include "ui/LocalizedText.h"
#include "ui/LosePanel.h"
#include "ui/LvRule.h"
#include "ui/MatchPanels.h"
#include "ui/MatchPodiumEnd.h"
#include "ui/PanelComponent.h"
#include "ui/PausePanel.h"
#include "ui/SetLocalPlayer.h"
#include "ui/SettingCanvas.h"
#include "ui/SettingPanel.h"
#include "ui/SkinItem.h"
#include "ui/SkinManager.h"
#include "ui/SkinPanel.h"
#include "ui/SnackHeadUI.h"
#include "ui/WinPanel.h"
#include "ui/WorldLabel.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // "GamePanel" stands for the whole set: if the registry has it, the engine, UI and match types
    // are skipped along with the rest. Registering that name elsewhere beforehand would leave all
    // the others out.
    if (registry.has("GamePanel")) return;  // once per process
    engine::registerUiComponents(registry);
    engine::registerEngineComponents(registry);
    // The characters' types and layers, then the match's.
    RegisterMatchComponents(registry);
    // Snakes are seen through what hides them (characters also by their x-ray flag).
    engine::Renderer::get().setXRayLayers(engine::Layers::mask("Snake"));
    // From here on the string repeats the class name letter for letter, odd spellings such as
    // FllowObject and ArrorAnimator included. The two are not linked by the compiler: renaming a
    // class leaves its registered name as it was, and lookups by name follow the string.
    registry.add<GamePanel>("GamePanel");
    registry.add<JoystickPanel>("JoystickPanel");
    registry.add<BasicPanel>("BasicPanel");
    registry.add<WinPanel>("WinPanel");
    registry.add<PausePanel>("PausePanel");
    registry.add<ExitPointer>("ExitPointer");
    registry.add<LosePanel>("LosePanel");
    registry.add<GetNewSkinPanel>("GetNewSkinPanel");
    registry.add<GetNewPropPanel>("GetNewPropPanel");
    registry.add<SetLocalPlayer>("SetLocalPlayer");
    registry.add<LocalPlayerSetting>("LocalPlayerSetting");
    registry.add<SkinManager>("SkinManager");
    registry.add<SkinPanel>("SkinPanel");
    registry.add<SkinItem>("SkinItem");
    registry.add<WorldLabel>("WorldLabel");
    registry.add<KillSnackUI>("KillSnackUI");
    registry.add<CountryUI>("CountryUI");
    registry.add<SnackHeadUI>("SnackHeadUI");
    registry.add<GameEndPodium>("GameEndPodium");
    registry.add<GuidePanel>("GuidePanel");
    registry.add<LevelGuide>("LevelGuide");
    registry.add<GameOverAnimation>("GameOverAnimation");
    registry.add<CoinCheck>("CoinCheck");
    registry.add<ArrowWinCheck>("ArrowWinCheck");
    registry.add<ArrorAnimator>("ArrorAnimator");
    registry.add<SettingPanel>("SettingPanel");
    registry.add<SettingCanvas>("SettingCanvas");
    registry.add<LocalizedText>("LocalizedText");
    registry.add<FllowObject>("FllowObject");
    registry.add<CameraSetting>("CameraSetting");
    registry.add<WallTransparent>("WallTransparent");
    registry.add<PostProcessing>("PostProcessing");
    registry.add<ChargeUIManager>("ChargeUIManager");
    registry.add<LvRule>("LvRule");
    registry.add<AdsManager>("AdsManager");
    registry.add<AudioManager>("AudioManager");
    registry.add<VibrationController>("VibrationController");
}

namespace {
// The run's implementations of the match's ports.
struct GameWiring {
    // Held by value, and WireGame hands out the addresses, so this struct must live as long as the
    // port tables point into it. The screens and the camera go into both tables, so the match and
    // the characters work on the same two objects.
    MatchPanels screens;
    MatchCameraMoves camera;
    // The ads and the podium go to the match's table only, the sounds to the characters' only.
    KitAds ads;
    MatchPodiumEnd podium;
    CharacterAudio sounds;
};
}  // namespace

// Keeps the address of `run` and of its `characters`, so the context must stay alive and in place
// until UnwireRun has been called for it.
void WireGame(RunContext& run) {
    auto& w = RunState::get<GameWiring>();
    // The whole table is replaced, so nothing from an earlier wiring stays behind. The pointers
    // are given by position and must follow the order of the fields in MatchPorts; the same goes
    // for CharacterPorts below.
    MatchPorts::get() = MatchPorts{&w.screens, &w.camera, &w.ads, &w.podium, &run};
    CharacterPorts::get() = CharacterPorts{&w.camera, &w.screens, &w.sounds, &run.characters};
    // The audio manager is looked up at the moment of the tap, not captured here, so wiring does
    // not depend on which one exists now.
    engine::TapFeedback::get() = [] { AudioManager::Instance()->PlaySound(SoundIds::Tap); };
    WireMatchMaker();
}

// Clears a pointer only if it still leads to this run. If run B was wired before run A is unwired,
// the tables already hold B's addresses, the comparisons fail and B keeps working.
void UnwireRun(const RunContext& run) {
    // The run's pieces may be gone already (a new run began).
    if (auto* ports = RunState::find<MatchPorts>(); ports && ports->run == &run) ports->run = nullptr;
    // Tested apart from the match's table, since either may be absent or already belong to another
    // run. The other pointers in both tables are left as they are.
    if (auto* ports = RunState::find<CharacterPorts>(); ports && ports->play == &run.characters) ports->play = nullptr;
}
