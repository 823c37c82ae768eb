#include "engine/render/Camera.h"

#include <algorithm>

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
