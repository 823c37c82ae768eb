#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
/// The live cameras in the order they were enabled (main thread only; a handful at most).
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::~Camera() { unlist(); }

Camera* Camera::main() {
    for (Camera* c : liveCameras())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::setFieldOfView(float degrees) {
    if (!(degrees >= 1.0f)) degrees = 1.0f;  // also NaN
    fieldOfView = std::min(degrees, 179.0f);
}

bool Camera::worldToViewport(const Vec3& world, Vec2& out) const {
    const Transform& t = transform();
    const Vec3 rel = world - t.position();
    const float z = Vec3::dot(rel, t.forward());
    if (z <= 1e-4f) return false;
    const float tanY = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * aspect;
    out = {0.5f + 0.5f * Vec3::dot(rel, t.right()) / (z * tanX), 0.5f + 0.5f * Vec3::dot(rel, t.up()) / (z * tanY)};
    return true;
}

void Camera::onEnable() {
    if (m_listed) return;
    liveCameras().push_back(this);
    m_listed = true;
}

void Camera::onDisable() { unlist(); }

void Camera::unlist() {
    if (!m_listed) return;
    auto& v = liveCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    m_listed = false;
}

void Camera::describeFields(Fields<Camera>& f) {
    f.add("fieldOfView", &Camera::fieldOfView)
        .add("nearClip", &Camera::nearClip)
        .add("farClip", &Camera::farClip)
        .add("clearColor", &Camera::clearColor);
}

}  // namespace engine
