#pragma once
// Runs one match in one scene: opens the scene's first panel, keeps the scene's characters,
// starts the match on Play, counts the countdown down and declares the win or the failure.
// Every level scene and the showroom scene hold exactly one; the first one of a run starts the
// run's one-time start-up (RunStartUp). What crosses scenes is the RunContext's. It is the
// characters' MatchContext (the character list, the player, the pace); it reaches the screens,
// the camera and the ads through this run's MatchPorts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/MatchContext.h"
#include "core/BindableProperty.h"
#include "core/MyTimer.h"
#include "core/Singleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"

class BaseControl;

class GameManager : public Singleton<GameManager, MatchContext> {
public:
    static constexpr const char* kSingletonName = "GameManager";

    GameManager();
    ~GameManager() override;

    // --- scene fields ---
    /// The buff that speed pick-ups start.
    engine::TemplateRef SpeedBuff{"Buffs/SpeedBuff"};
    std::vector<engine::TemplateRef> SnackPrefabs;
    std::vector<engine::TemplateRef> ChildPrefabs;
    static void describeFields(engine::Fields<GameManager>& f);

    // --- match state (the character list, the player and the pace are MatchContext's) ---
    MyTimer& GameTimer() { return *m_gameTimer; }
    BindableProperty<float> NowTime{0.0f};
    bool hasShowAddTimeBtn = false;
    bool hasShowReviveCountdown = false;
    /// Rate factor of the countdown; 0 freezes it.
    float MoveSpeed = 1.0f;
    int Level() const override;
    const LevelRule& Rule() const override;
    int SceneLevel() const override;
    const LevelRule& SceneRule() const override;
    std::string_view SpeedBuffPath() const override { return SpeedBuff.path; }
    float OpponentSpeed() const override;

    // --- operations ---
    void GameStart();
    void GameWin(std::string_view _anim) override;
    void GameFaild(std::string_view _anim) override;
    /// The countdown of the player's side, once a side is chosen (a tap or the command line).
    void ResetGameTime();
    engine::GameObject* InstanceSnackIndex(int index);
    engine::GameObject* InstanceSnackRandom();
    engine::GameObject* InstanceChildIndex(int index);
    engine::GameObject* InstanceChildRandom();

    /// The scene is a duel that ends on the kill ranking and its podium.
    static bool IsPodiumLevel();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void SizeCountdown(float seconds);
    engine::Routine FirstFrame();
    void OnChargeObject(engine::GameObject* obj);
    void ReviveListener();
    void EatSnackListener(BaseControl* eater, BaseControl* eaten);
    void DecideAtCountdownEnd();
    void SetJoystickShown(bool shown);
    void RecordResult(const char* outcome);
    /// What a win and a failure open with: decided once, recorded, and on a duel the podium's
    /// after a moment; otherwise the match's panels close. True when the outcome goes on to its
    /// own screens.
    bool Decide(bool won);
    engine::GameObject* InstanceFrom(const std::vector<engine::TemplateRef>& list, int index);

    std::unique_ptr<MyTimer> m_gameTimer;
    bool m_listening = false;
    bool m_listeningEat = false;
    bool m_countdownBySide = false;  ///< a chosen side has sized the countdown
};
