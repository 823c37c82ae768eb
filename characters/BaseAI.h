#pragma once
// Base of the computer brains the match controller gives every character the player does not
// steer when the match starts. A brain ticks its behaviour tree once per frame and only picks
// where its character walks. With autoplay the player's character gets one too.
#include <memory>

#include "engine/bt/BehaviourTree.h"
#include "engine/scene/Component.h"

class BaseControl;

class BaseAI : public engine::Component {
public:
    /// Seconds a brain waits between its decisions.
    static constexpr float kDecisionWait = 0.33f;

    /// A child's brain waits a moment before it sets off.
    virtual void DelayToMove() {}
    /// Brain `index` of those a match starts together (0, 1, ...) ticks first after its share
    /// of one decision wait, spread so that any number of brains fall on different frames:
    /// started in step, every brain would decide and ask for a path in the same frame.
    void SetStartPhase(int index);
    engine::bt::Status IsGameOver();
    engine::bt::Status HangOut();
    BaseControl* control() const { return m_control; }
    /// Whether this brain drives the player's character (autoplay).
    bool DrivesPlayer() const;

protected:
    void awake() override;
    void update() override;
    /// The player's own character runs as the joystick would drive it: 3.5 m/s times its boost.
    void RunAtJoystickSpeed();
    /// The tree, built on the first frame.
    virtual std::unique_ptr<engine::bt::Node> BuildTree() = 0;
    void start() override;

    BaseControl* m_control = nullptr;
    std::unique_ptr<engine::bt::Tree> _tree;

private:
    float m_startIn = 0;  ///< seconds until the tree's first tick
};
