#pragma once
// A level's closing shot: a moment after its moment (the exit reached, when bound to one), the
// main camera moves into the shot's pose, the level's ground hides and the shot's set shows;
// a little later its last piece (Quad) appears. Placed in the levels that carry one.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "presentation/ArrowWinCheck.h"

class GameOverAnimation final : public engine::Component {
public:
    engine::Ref<engine::GameObject> sceneGround;  ///< hidden for the shot; may be unset
    engine::Ref<engine::GameObject> Quad;
    engine::Ref<engine::GameObject> CameraRoot;
    /// The camera moved into the shot; unset: the main camera.
    engine::Ref<engine::GameObject> MainCamera;
    /// An exit whose reaching plays the shot; unset: something else calls OnGameOver.
    engine::Ref<ArrowWinCheck> arrow;
    static void describeFields(engine::Fields<GameOverAnimation>& f);

    void OnGameOver();
    /// The set of the shot: the child named "Root", hidden until the shot.
    engine::GameObject* root() const { return Root.get(); }

    static constexpr float kCameraAfter = 1.0f;
    static constexpr float kQuadAfter = 2.1f;

protected:
    void awake() override;

private:
    engine::Ref<engine::GameObject> Root;
    bool m_played = false;
};
