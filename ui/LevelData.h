#pragma once
// The rule objects of the guided levels: each decides when its level shows which hint of the
// guide panel. They live with the level's LevelGuide, which steps them and switches them off.
#include <memory>

#include "core/MyTimer.h"

class BaseControl;
namespace engine {
class GameObject;
}

/// What every rule object offers.
class levelData {
public:
    virtual ~levelData() = default;
    /// The rule is on.
    bool isinit = false;
    /// Turns the rule on when `level` is its own.
    virtual void Init(int level) = 0;
    /// Every frame (the rules that watch the match).
    virtual void Update() {}
    /// The rule stops for good: no more hints, nothing left subscribed.
    virtual void Shutdown() { isinit = false; }
};

/// Pushes the guide panel (again) with hint `hint`.
void ShowGuideHint(int hint);

/// Level 1: the first touch of the match brings up "catch the snake", 0.05 s later, once.
class LevelData1 final : public levelData {
public:
    /// The rule's number, the RunToLevel that runs it (the level it was written for).
    static constexpr int kRule = 1;
    explicit LevelData1(int hint) : m_hint(hint) {}
    void Init(int rule) override { isinit = rule == kRule; }
    void Update() override;
    void Shutdown() override;
    static constexpr float kDelay = 0.05f;

private:
    std::unique_ptr<MyTimer> myTimer;
    int m_hint;
};

/// Level 2: each snake that hides brings up "kick over the table"; the first object kicked over
/// takes it away and ends the rule.
class LevelData2 final : public levelData {
public:
    static constexpr int kRule = 2;
    explicit LevelData2(int hint) : m_hint(hint) {}
    void Init(int level) override;
    void Shutdown() override;
    void OnSnakeHide(BaseControl* snake);
    void OnChargeObject(engine::GameObject* obj);

private:
    bool m_listening = false;
    bool m_shown = false;
    int m_hint;
};

/// Level 3: the child stands still for the first second of play, then "do not be caught".
class LevelData3 final : public levelData {
public:
    static constexpr int kRule = 3;
    explicit LevelData3(int hint) : m_hint(hint) {}
    void Init(int level) override;
    void Update() override;
    static constexpr float kHold = 1.0f;

private:
    MyTimer timer{kHold};
    int m_hint;
};

/// Level 4: a hidden snake brings up "hide under the table", an object kicked over "escape now".
class LevelData4 final : public levelData {
public:
    static constexpr int kRule = 4;
    LevelData4(int hideHint, int escapeHint) : m_hideHint(hideHint), m_escapeHint(escapeHint) {}
    void Init(int level) override;
    void Shutdown() override;
    void OnSnakeHide(BaseControl* snake);
    void OnChargeObject(engine::GameObject* obj);
    /// 0 waiting for a hidden snake, 1 waiting for an object kicked over, 2 done.
    int state = 0;

private:
    bool m_listeningHide = false;
    bool m_listeningCharge = false;
    int m_hideHint, m_escapeHint;
};

/// Level -10: the camera follows the player from Play or after 2 s; at Play "escape to the
/// exit" and the countdown stops at 3 s, hidden.
class LevelData_10 final : public levelData {
public:
    static constexpr int kRule = -10;
    explicit LevelData_10(int hint) : m_hint(hint) {}
    void Init(int rule) override { isinit = rule == kRule; }
    void Update() override;
    float delayTime = 0.0f;
    bool isSend = false;
    static constexpr float kFollowAfter = 2.0f;

private:
    int m_hint;
};
