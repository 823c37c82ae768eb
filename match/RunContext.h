#pragma once
// The state of one run of the game (one launch, or one in-process run of a test or a tool): one
// object, made by app/ when the run begins (a test's fixture makes its own) and handed to the
// run as RunContext::Current() until the run ends. It holds what crosses scene loads: where the
// player is (the level, the loop's scene and the load under way), the levels' rules, the A/B
// configuration, the testers' debug mode, whether the game is held (the consent dialog, a
// showroom panel), the haptics switch, and what the next scene is for. What a single scene
// needs (the countdown, the characters) is its match controller's, and dies with the scene.
//
// Main thread only. Nothing in it is made before it is asked for: the level observables are
// read from the store on first use, so a context made before the store opens is still right.
#include <memory>

#include "core/BindableProperty.h"
#include "core/ChildOrSnack.h"
#include "core/LevelRules.h"
#include "match/ABConfig.h"
#include "match/SceneType.h"

class RunContext {
public:
    RunContext();
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    /// The run's context: the one installed, else one made for the run on first use (a tool
    /// that loads a scene without a run of its own) and gone when the next run begins.
    static RunContext& Current();
    /// Installs `run` (not owned) as the run's context while the scope lives, and puts the
    /// one before it back afterwards.
    class Scope {
    public:
        explicit Scope(RunContext& run);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RunContext* m_previous;
    };

    // --- where the player is ---
    /// The current level number; made on first use from "Level" (a saved value that is no level
    /// of the rules and lies below the loop plays level 1, with a warning), stored on change.
    BindableProperty<int>& level();
    /// The scene index of a loop level; made on first use from "RandomLevel" (one outside the
    /// loop's scenes plays the nearer end), stored on change.
    BindableProperty<int>& randomLevel();
    /// A scene load asked for through LevelScenes is under way.
    bool isLoadLevel = false;
    /// A scene load failed (damaged content): the run ends on it.
    bool loadFailed = false;
    /// What each level does (the table baked beside the levels).
    LevelRules rules;
    /// The rules of the level being played.
    const LevelRule& rule() { return rules.Of(level().Value()); }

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

private:
    std::unique_ptr<BindableProperty<int>> m_level;
    std::unique_ptr<BindableProperty<int>> m_randomLevel;
};
