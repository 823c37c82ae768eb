#pragma once
// Runs one match in one scene: opens the scene's first panel, keeps the scene's characters,
// starts the match on Play, counts the countdown down and declares the win or the failure.
// Every level scene and the showroom scene hold exactly one. The first one of a run also does
// the game's one-time start-up (debug mode, ads switch, social kit, haptics switch).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BindableProperty.h"
#include "core/MyTimer.h"
#include "core/Singleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"
#include "match/ABConfig.h"
#include "match/SceneType.h"

class BaseControl;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* kSingletonName = "GameManager";

    GameManager();
    ~GameManager() override;

    // --- scene fields ---
    engine::TemplateRef SpeedBuff;
    std::vector<engine::TemplateRef> SnackPrefabs;
    std::vector<engine::TemplateRef> ChildPrefabs;
    static void describeFields(engine::Fields<GameManager>& f);

    // --- match state ---
    float GameSpeed() const { return m_gameSpeed; }
    void SetGameSpeed(float speed) { m_gameSpeed = speed; }
    MyTimer& GameTimer() { return *m_gameTimer; }
    BindableProperty<float> NowTime{0.0f};
    bool hasShowAddTimeBtn = false;
    bool hasShowReviveCountdown = false;
    bool IsGameOver() const { return m_isGameOver; }
    /// Rate factor of the countdown; 0 freezes it.
    float MoveSpeed = 1.0f;
    BaseControl* childPlayer() const;
    void setChildPlayer(BaseControl* c);
    BaseControl* localPlayer() const;
    void setLocalPlayer(BaseControl* c);

    /// Every child, animal and snake of the scene, in the order of their first frames.
    std::vector<BaseControl*>& SnackList() { return m_SnackList; }
    int ChildCount() const;
    int LiveSnakeCount() const;
    std::vector<int> LiveSnakeList() const;
    bool HasSnack() const { return LiveSnakeCount() != 0; }
    BaseControl* FindNearSnake(const BaseControl* centen, float radius) const;

    // --- operations ---
    void GameStart();
    void GameWin(std::string_view _anim);
    void GameFaild(std::string_view _anim);
    void ResetGameTime();
    engine::GameObject* InstanceSnackIndex(int index);
    engine::GameObject* InstanceSnackRandom();
    engine::GameObject* InstanceChildIndex(int index);
    engine::GameObject* InstanceChildRandom();

    // --- static state (one per run) ---
    static inline bool CanShake = false;
    static inline bool hasInit = false;
    static inline bool IsDebug = false;
    static inline bool canRunGame = true;
    static inline SceneType sceneType = SceneType::Level;
    static inline ABConfig abConfig;

    /// The application start-up hook: waits for the publisher kit's start-up, then the A/B set-up.
    static void OnGameStart();
    static void ABTestInit();
    /// Back to a fresh run's statics (tests).
    static void ResetStaticsForTests();

    /// A podium level ends on the kill ranking (none exist yet: always false).
    static bool IsPodiumLevel();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void SizeCountdown(float seconds);
    void DebugModeConfig();
    engine::Routine FirstFrame();
    engine::Routine ReadDebugFile();
    void OnChargeObject(engine::GameObject* obj);
    void ReviveListener();
    void EatSnackListener(BaseControl* eater, BaseControl* eaten);
    void DecideAtCountdownEnd();
    void SetJoystickShown(bool shown);
    void RecordResult(const char* outcome);
    engine::GameObject* InstanceFrom(const std::vector<engine::TemplateRef>& list, int index);

    float m_gameSpeed = 0.0f;
    std::unique_ptr<MyTimer> m_gameTimer;
    bool m_isGameOver = false;
    engine::Ref<BaseControl> m_childPlayer;
    engine::Ref<BaseControl> m_localPlayer;
    std::vector<BaseControl*> m_SnackList;
    bool m_listening = false;
    bool m_listeningEat = false;
};
