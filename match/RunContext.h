#pragma once
// The state of one run of the game (one launch, or one in-process run of a test or a tool): one
// object, made by app/ when the run begins (a test's fixture makes its own, a tool that loads a
// level too) and handed to the game as one of the run's ports (MatchPorts::Run()) until the run
// ends. It holds what crosses scene loads: where the player is (the level, the loop's scene and
// the load under way), the levels' rules, the A/B configuration, how the run plays (autoplay,
// the player model, the side), the testers' debug mode, whether the game is held (the consent
// dialog, a showroom panel), the haptics switch, the ads state, and what the next scene is for.
// What a single scene needs (the countdown, the characters) is its match controller's, and dies
// with the scene.
//
// Main thread only. Nothing in it is made before it is asked for: the level observables are
// read from the store on first use, so a context made before the store opens is still right.
#include <memory>
#include <string>

#include "characters/CharacterPorts.h"
#include "core/BindableProperty.h"
#include "core/ChildOrSnack.h"
#include "core/LevelRules.h"
#include "match/ABConfig.h"
#include "match/AdsState.h"
#include "match/SceneType.h"

class RunContext {
public:
    RunContext();
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // --- where the player is ---
    /// The current level number; made on first use from "Level" (a saved value that is no level
    /// of the rules and lies below the loop plays level 1, with a warning), stored on change.
    BindableProperty<int>& level();
    /// The scene index of a loop level; made on first use from "RandomLevel" (one outside the
    /// loop's scenes plays the nearer end), stored on change.
    BindableProperty<int>& randomLevel();
    /// A scene load asked for through LevelScenes is under way.
    bool isLoadLevel = false;
    /// The content could not be read (the bundles at launch, or a level scene that does not
    /// load; the reason was logged): the run ends on it.
    bool loadFailed = false;
    /// What each level does (the table baked beside the levels).
    LevelRules rules;
    /// The rules of the level being played.
    const LevelRule& rule() { return rules.Of(level().Value()); }
    /// The level being played lies in the loop, whose scenes are drawn.
    bool IsLoopLevel() { return rules.IsLoopLevel(level().Value()); }
    /// The level whose room is played: the level, or in the loop the level whose scene was drawn.
    int SceneLevel() { return IsLoopLevel() ? randomLevel().Value() : level().Value(); }
    /// The scene that stands for the level being played: "level{SceneLevel()}".
    std::string CurrentSceneName() { return "level" + std::to_string(SceneLevel()); }

    // --- how the run plays (the command line) ---
    /// Autoplay's brain for the player's character, and the model of a player it plays.
    CharacterPlay characters;
    /// The side to pick where a choice is offered; None: the player picks.
    ChildOrSnack preferredSide = ChildOrSnack::None;

    // --- what holds across scenes ---
    ABConfig abConfig;
    /// What the next loaded scene is for.
    SceneType sceneType = SceneType::Level;
    /// The side the player won the last match on: a level reopened on its win panel after the
    /// showroom shows that side's winner again.
    ChildOrSnack wonSide = ChildOrSnack::None;
    /// The testers' debug mode.
    bool IsDebug = false;
    /// Haptic pulses are on.
    bool CanShake = false;
    /// The run's one-time start-up (RunStartUp::FirstScene) is done.
    bool hasInit = false;
    /// False while the consent dialog or a showroom panel holds the game: buttons that start or
    /// change the match do nothing, and the countdown stands.
    bool canRunGame = true;
    /// The consent dialog was opened by the player from the settings panel, which then holds the
    /// game whatever the consents.
    bool isOpenGPDR = false;
    /// The debug canvas's test banner switch.
    bool isTestBanner = false;
    /// The ads manager's switch, requests, pending reward and interstitial wait.
    AdsState ads;

private:
    std::unique_ptr<BindableProperty<int>> m_level;
    std::unique_ptr<BindableProperty<int>> m_randomLevel;
};
