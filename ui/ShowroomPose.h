#pragma once
// How a skin's model stands in the showroom, in the shop and for the skin reward alike: a child
// as it is, a snake (a small thing lying on the floor, its body trailing behind its head) turned
// to show its whole length and grown to about a child's size.
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
}

/// Puts `model` where a child would stand (`childAt`, its feet), turned to the camera, which
/// looks along the world's negative z: a snake lies on the floor there (`onFloor`, the skin
/// reward's podium), or in the air at a child's middle (the shop, whose models stand still).
void PoseInShowroom(engine::GameObject& model, bool snake, const engine::Vec3& childAt, bool onFloor);
