#include "ui/ShowroomPose.h"

#include "engine/scene/GameObject.h"

namespace {
// Sideways, its head a little towards the camera: the head, the eyes and the body to its tail.
constexpr float kSnakeYaw = 45.0f;
constexpr float kSnakeScale = 1.6f;
// Off the floor, lying at a child's middle height, where the view frames a child.
constexpr float kSnakeLift = 0.55f;
// The snake's model runs from its snout (z 0.29) to its tail's tip (z -0.57): its middle.
constexpr float kSnakeMiddleZ = -0.14f;
}  // namespace

void PoseInShowroom(engine::GameObject& model, bool snake, const engine::Vec3& childAt, bool onFloor) {
    engine::Transform& t = model.transform();
    if (!snake) {
        t.setPosition(childAt);
        t.setRotation({});
        t.setLocalScale({1, 1, 1});
        return;
    }
    const engine::Quat turn = engine::Quat::yaw(kSnakeYaw);
    t.setRotation(turn);
    t.setLocalScale({kSnakeScale, kSnakeScale, kSnakeScale});
    // Its middle above where a child's feet would be.
    const engine::Vec3 middle = turn.rotate({0, 0, kSnakeMiddleZ * kSnakeScale});
    t.setPosition(childAt + engine::Vec3{-middle.x, onFloor ? 0.0f : kSnakeLift, -middle.z});
}
