#pragma once
// The level's main camera: trails the player's character from above and in front at a side's
// offset, easing towards it every frame; snaps to it on binding; widens for the start screen,
// narrows at the match start and flies to a close-up at the end. Cameras register by index.
//
// Framing: with a room to keep to (confineMin/confineMax, set by the level), the place it
// trails to is held back so that the view's edges stay on the room: the middle row's ends and
// the bottom edge on its floor, the top edge's sight line over the far wall at most
// `confineSlack` past it. A room narrower than the view keeps the camera on its middle. The room
// gives way to the target, though: the camera goes as far past a wall as it takes to keep the
// target within the view's middle band (kMarginX each side, kLowest above the bottom, where the
// joystick's thumb is, kHighest below the top).

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Camera;
}

class FllowObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 childOffset{0, 5.5f, 3.4f};
    engine::Vec3 snakeOffset{0, 6.5f, 3.6f};
    engine::Vec3 cameraRot{55, -180, 0};
    int InstanceIndex = 0;
    bool UseFllow = true;
    float speed = 15.0f;
    /// The room and its walls, outer faces, in world x and z; y: the floor's height (min) and the
    /// walls' (max). Not kept to while max is not beyond min.
    engine::Vec3 confineMin{}, confineMax{};
    /// Metres the far edge's sight line may pass over the far wall.
    float confineSlack = 0.6f;
    /// The start screen's wide view (StartView), degrees, at the panels' shape (kLayoutAspect);
    /// a taller screen sees as wide and more above and below.
    float startFieldOfView = 90.0f;
    /// The panels' shape (width / height), which the start screen's view is framed for.
    static constexpr float kLayoutAspect = 9.0f / 16.0f;
    /// The end-of-match close-up: the camera looks down at 45 degrees (more over a near wall)
    /// from this far (metres) at the winner's middle, which it puts this high on the view (-1
    /// bottom, 1 top): in the band the win panel leaves free for it (its CloseUp, between the
    /// skin card and the dial).
    float closeUpDistance = 4.6f;
    float closeUpSnakeDistance = 3.4f;  ///< a snake, smaller, from nearer
    float closeUpAt = 0.14f;

    /// Where the camera may stand to show `wanted` (a camera place) within the room.
    engine::Vec3 Confined(const engine::Vec3& wanted) const;
    /// From `confined` towards `free` (the place that centres the target) only as far as it
    /// takes for the target standing at `at` to be inside the band.
    engine::Vec3 KeepInView(const engine::Vec3& at, const engine::Vec3& confined, const engine::Vec3& free) const;
    /// Where a point lands on the view from the camera place `from` (-1..1 each way, y up);
    /// false behind the camera.
    bool OnView(const engine::Vec3& from, const engine::Vec3& point, engine::Vec2& ndc) const;
    /// The band the target is kept in, in view units (-1..1).
    static constexpr float kMarginX = 0.62f, kLowest = -0.5f, kHighest = 0.62f;
    /// The target's height counted as its top.
    static constexpr float kTargetHeight = 1.2f;

    /// The main follow camera's (Get(0)) view; none without one.
    static engine::Camera* cam();
    static void Add(FllowObject* camera);
    static FllowObject* Get(int index);
    static void Remove(FllowObject* camera);
    static void StartView();
    static void MoveToTarget();

    void FllowNow();
    /// Flies to the close-up of the winning target over 2 s, framed as the win panel wants it.
    void WinCloseUp();
    /// Flies to the close-up of the target who lost over 2 s.
    void FailEndCamPoint();
    /// The close-up at once (a level reopened on its win panel).
    void CloseUpNow();
    /// Where the close-up of the target stands and how it is turned.
    engine::Vec3 CloseUpPlace() const;
    engine::Vec3 CloseUpEuler() const;
    static constexpr float kCloseUpPitch = 45.0f, kMaxCloseUpPitch = 80.0f;
    /// How far in from the room's outer face the near wall's inner top edge is, at most.
    static constexpr float kWallDepth = 0.3f;
    /// Shakes the view for `seconds`, `amplitude` metres at first, dying away; no random draw,
    /// so a seeded run stays the same.
    void Shake(float amplitude, float seconds);

    static void describeFields(engine::Fields<FllowObject>& f);

protected:
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    engine::Vec3 Offset() const;
    /// The point of the target the close-up frames; `nearZ` gets the z of its part nearest the
    /// camera's side.
    engine::Vec3 CloseUpMiddle(float* nearZ = nullptr) const;
    float CloseUpDistance() const;
    engine::Vec3 CloseUpPlaceAt(const engine::Vec3& euler) const;
    float m_shakeAmp = 0, m_shakeSeconds = 0, m_shakeLeft = 0;
    engine::Vec3 m_shakeAt{};           ///< the shake's offset drawn last frame
    engine::Ref<engine::Camera> m_cam;  ///< the view on this object
};

/// A designer's table of camera parameter sets; the active one is read by the camera at creation.
struct CamParm {
    engine::Vec3 camEuler{};
    engine::Vec3 childOffset{};
    engine::Vec3 snackOffset{};
};

class CameraSetting : public engine::Component {
public:
    int parmId = 0;
    std::vector<engine::Vec3> camEulers, childOffsets, snackOffsets;  ///< the sets, column by column

    bool HasParm() const { return parmId >= 0 && static_cast<size_t>(parmId) < camEulers.size(); }
    CamParm Current() const;
    engine::Vec3 CurChildOffset() const { return Current().childOffset; }
    engine::Vec3 CurSnackOffset() const { return Current().snackOffset; }
    engine::Vec3 CurCameraEuler() const { return Current().camEuler; }
    void SetCamParm();

    static void describeFields(engine::Fields<CameraSetting>& f);
};
