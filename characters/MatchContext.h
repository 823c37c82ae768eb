#pragma once
// What a character knows of the match it plays in: every character of the scene in the order of
// its first frame, the player's character and the last child or animal that woke, the match's
// pace and whether it is decided, the level and the opponents' speed factor. The scene's match
// controller is one (it derives from this class); characters reach it through Current() and
// never name the controller.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BaseControl;
class ParentControl;
namespace engine {
class GameObject;
}
struct LevelRule;

class MatchContext : public engine::Component {
public:
    /// The scene's match. Without one, a match controller is made, as asking the controller
    /// itself would; the match's folder installs how (SetMaker). Never null.
    static MatchContext* Current();
    /// The scene's match if there is one; never makes one.
    static MatchContext* Existing();
    using Maker = MatchContext* (*)();
    /// How Current() makes a match where the scene has none; set for each run.
    static void SetMaker(Maker make);

    /// Every child, animal and snake of the scene, in the order of their first frames.
    std::vector<BaseControl*>& SnackList() { return m_SnackList; }
    const std::vector<BaseControl*>& SnackList() const { return m_SnackList; }
    BaseControl* childPlayer() const;
    void setChildPlayer(BaseControl* c);
    BaseControl* localPlayer() const;
    void setLocalPlayer(BaseControl* c);
    /// The level's parent guard, set by the guard on its first frame (not in SnackList).
    ParentControl* parentCtrl() const;
    void setParentCtrl(ParentControl* p);

    /// The global pace: 0 before Play, while an extra-time video plays and on the win panel.
    float GameSpeed() const { return m_gameSpeed; }
    void SetGameSpeed(float speed) { m_gameSpeed = speed; }
    bool IsGameOver() const { return m_isGameOver; }

    int ChildCount() const;
    int LiveSnakeCount() const;
    std::vector<int> LiveSnakeList() const;
    bool HasSnack() const { return LiveSnakeCount() != 0; }
    /// The nearest shown, not invincible snake within `radius` of `centen`; on equal distances
    /// the later entry of the list.
    BaseControl* FindNearSnake(const BaseControl* centen, float radius) const;

    /// Declares the match won or failed, once; `_anim` is the player's animation trigger
    /// ("Win" for the win pose, empty for none).
    virtual void GameWin(std::string_view _anim) = 0;
    virtual void GameFaild(std::string_view _anim) = 0;

    /// The resource path of the speed buff that speed pick-ups start (a Buffs/ asset).
    virtual std::string_view SpeedBuffPath() const { return {}; }

    /// The level number being played, and its rules.
    virtual int Level() const = 0;
    virtual const LevelRule& Rule() const = 0;
    /// The level whose room is played: Level(), or in the loop the level whose scene was drawn;
    /// and its rules (the room's levers).
    virtual int SceneLevel() const { return Level(); }
    virtual const LevelRule& SceneRule() const = 0;
    /// The opponents' speed factor of the player's A/B group.
    virtual float OpponentSpeed() const = 0;

    /// The level's pick-up points (CreateBuffPoint), in the order of their first frames, and the
    /// pick-ups alive in the level.
    struct PickUps {
        std::vector<engine::Ref<engine::GameObject>> points;
        int alive = 0;
    };
    PickUps& pickUps() { return m_pickUps; }

protected:
    float m_gameSpeed = 0.0f;
    bool m_isGameOver = false;

private:
    engine::Ref<BaseControl> m_childPlayer;
    engine::Ref<BaseControl> m_localPlayer;
    engine::Ref<ParentControl> m_parentCtrl;
    std::vector<BaseControl*> m_SnackList;
    PickUps m_pickUps;
};
