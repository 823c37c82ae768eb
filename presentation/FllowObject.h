#pragma once
// The level's main camera: trails the player's character from above and in front at a side's
// offset, easing towards it every frame; snaps to it on binding; widens for the start screen,
// narrows at the match start and flies to a close-up at the end. Cameras register by index.
//
// Framing: with a room to keep to (confineMin/confineMax, set by the level), the place it
// trails to is held back so that the view's edges stay on the room: the middle row's ends and
// the bottom edge on its floor, the top edge's sight line over the far wall at most
// `confineSlack` past it. A room narrower than the view keeps the camera on its middle.
#include <map>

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
    /// The start screen's wide view (StartView), degrees.
    float startFieldOfView = 90.0f;

    /// Where the camera may stand to show `wanted` (a camera place) within the room.
    engine::Vec3 Confined(const engine::Vec3& wanted) const;

    static engine::Camera* cam();
    static void Add(FllowObject* camera);
    static FllowObject* Get(int index);
    static void Remove(FllowObject* camera);
    static void StartView();
    static void MoveToTarget();

    void FllowNow();
    void FailEndCamPoint();

    static void describeFields(engine::Fields<FllowObject>& f);

protected:
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    engine::Vec3 Offset() const;
    /// The run's cameras by index, and the main camera.
    static std::map<int, engine::Ref<FllowObject>>& fllowObjectDic();
    static engine::Ref<engine::Camera>& s_cam();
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
