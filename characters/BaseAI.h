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
    /// A child's brain waits a moment before it sets off.
    virtual void DelayToMove() {}
    engine::bt::Status IsGameOver();
    engine::bt::Status HangOut();
    BaseControl* control() const { return m_control; }
    /// Whether this brain drives the player's character (autoplay).
    bool DrivesPlayer() const;

    /// Autoplay: brains are given to the player's character as well (set for the run).
    static bool& DrivePlayer();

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
};
