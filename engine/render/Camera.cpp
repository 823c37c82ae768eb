/*
 * Keeps the enabled cameras in a shared list and works out the drawn field of view and where world
 * points land on screen. The angle comes from drawnFieldOfView, which widens it through sameWidth
 * on pictures narrower than fitAspect, and worldToScreen projects with that same angle.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr float kRadians = 3.14159265f / 180.0f;
}  // namespace

Camera::~Camera() { m_active.remove(this); }

Camera* Camera::main() {
    for (Camera* c : ActiveList<Camera>::all())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::setFieldOfView(float degrees) {
    if (!(degrees >= 1.0f)) degrees = 1.0f;  // also NaN
    fieldOfView = std::min(degrees, 179.0f);
}

float Camera::sameWidth(float degrees, float from, float to) {
    const float d = std::clamp(degrees, 1.0f, 179.0f) * kRadians;
    // A NaN aspect fails these tests too and leaves the angle clamped but not widened.
    if (!(from > 0) || !(to > 0)) return std::clamp(degrees, 1.0f, 179.0f);
    // Half the visible width goes as tan(half angle) times aspect: 60 degrees at 0.5625 carried to
    // 0.45 gives 0.577 x 1.25 = 0.722, about 71.6 degrees.
    const float wide = 2.0f * std::atan(std::tan(d * 0.5f) * from / to) / kRadians;
    return std::clamp(wide, 1.0f, 179.0f);
}

float Camera::drawnFieldOfView(float pictureAspect) const {
    if (fitAspect > 0 && pictureAspect > 0 && pictureAspect < fitAspect)
        return sameWidth(fieldOfView, fitAspect, pictureAspect);
    return std::clamp(fieldOfView, 1.0f, 179.0f);
}

bool Camera::worldToScreen(const Vec3& world, float width, float height, Vec2& px) const {
    if (width <= 0 || height <= 0) return false;
    const Transform& t = transform();
    const Vec3 d = world - t.position();
    const float z = Vec3::dot(d, t.forward());
    // The 1e-4 floor keeps the divisions by z above zero even when nearClip is 0.
    if (z <= std::max(nearClip, 1e-4f)) return false;
    const float fov = drawnFieldOfView(width / height) * kRadians;
    const float fy = 1.0f / std::tan(fov * 0.5f);
    const float ndcX = fy / (width / height) * Vec3::dot(d, t.right()) / z;
    const float ndcY = fy * Vec3::dot(d, t.up()) / z;
    // Flips y: ndcY 1 lands on row 0, ndcY -1 on `height`.
    px = {(ndcX * 0.5f + 0.5f) * width, (0.5f - ndcY * 0.5f) * height};
    return true;
}

void Camera::onEnable() { m_active.add(this); }

void Camera::onDisable() { m_active.remove(this); }

void Camera::describeFields(Fields<Camera>& f) {
    f.add("fieldOfView", &Camera::fieldOfView)
        .add("nearClip", &Camera::nearClip)
        .add("farClip", &Camera::farClip)
        .add("clearColor", &Camera::clearColor)
        .add("fitAspect", &Camera::fitAspect);
}

}  // namespace engine
