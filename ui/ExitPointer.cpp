#include "ui/ExitPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "presentation/ArrowWinCheck.h"
#include "presentation/FllowObject.h"

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265f;
// The exit counts as in view with its doorway's middle this far inside the screen's edges.
constexpr float kInView = 0.04f;
// The doorway's middle above its floor.
constexpr float kDoorMiddle = 0.8f;
}  // namespace

void ExitPointer::describeFields(engine::Fields<ExitPointer>& f) {
    f.add("sideMargin", &ExitPointer::sideMargin)
        .add("bottomMargin", &ExitPointer::bottomMargin)
        .add("topMargin", &ExitPointer::topMargin);
}

bool ExitPointer::Place(const Vec3& seen, float aspect, float fov, Vec2& at, float& turn) const {
    const float fy = 1.0f / std::tan(std::clamp(fov, 1.0f, 179.0f) * kPi / 360.0f), fx = fy / std::max(aspect, 1e-3f);
    // Ahead: where it lands, in view units (-1..1, y up).
    if (seen.z > 1e-3f) {
        const float nx = fx * seen.x / seen.z, ny = fy * seen.y / seen.z;
        const float in = 1.0f - 2.0f * kInView;
        if (std::fabs(nx) <= in && std::fabs(ny) <= in) return false;
    }
    // The way to it from the middle of the view (behind the camera: its side and height).
    Vec2 d{fx * seen.x, fy * seen.y};
    if (seen.z > 1e-3f) d = {d.x / seen.z, d.y / seen.z};
    if (d.x * d.x + d.y * d.y < 1e-8f) d = {0, -1};
    // Out along it to the box the arrow keeps to (view units, y up).
    const float left = -1 + 2 * sideMargin, right = 1 - 2 * sideMargin;
    const float low = -1 + 2 * bottomMargin, high = 1 - 2 * topMargin;
    const Vec2 mid{0, (low + high) * 0.5f};
    float k = 1e9f;
    if (d.x > 0) k = std::min(k, (right - mid.x) / d.x);
    if (d.x < 0) k = std::min(k, (left - mid.x) / d.x);
    if (d.y > 0) k = std::min(k, (high - mid.y) / d.y);
    if (d.y < 0) k = std::min(k, (low - mid.y) / d.y);
    const Vec2 p{mid.x + d.x * k, mid.y + d.y * k};
    at = {(p.x + 1) * 0.5f, (1 - p.y) * 0.5f};
    // The arrow's picture points down: turned from there to the way.
    turn = std::atan2(d.y, d.x) * 180.0f / kPi + 90.0f;
    return true;
}

void ExitPointer::lateUpdate() {
    // The level's exit, looked for now and then while it has none (most levels).
    if (!m_exit.get()) {
        m_lookAgain -= engine::Time::unscaledDeltaTime();
        if (m_lookAgain <= 0) {
            m_lookAgain = 0.5f;
            m_exit = engine::SceneManager::get().findObjectOfType<ArrowWinCheck>();
        }
    }
    GameManager* gm = GameManager::Existing();
    engine::Camera* cam = FllowObject::cam();
    const ArrowWinCheck* exit = m_exit.get();
    const bool playing = gm && !gm->IsGameOver() && gm->GameSpeed() > 0;
    Vec2 at;
    float turn = 0;
    bool shown = false;
    if (exit && cam && playing) {
        const engine::Transform& c = cam->transform();
        const Vec3 d = exit->transform().position() + Vec3{0, kDoorMiddle, 0} - c.position();
        shown = Place({Vec3::dot(d, c.right()), Vec3::dot(d, c.up()), Vec3::dot(d, c.forward())}, cam->aspect,
                      cam->drawnFieldOfView(), at, turn);
    }
    // The arrow is the object's only child: the object itself stays, to look on.
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& arrow = child->gameObject();
        if (arrow.activeSelf() != shown) arrow.setActive(shown);
        if (!shown) continue;
        if (auto* rect = arrow.getComponent<engine::RectTransform>()) {
            rect->setAnchorMin({at.x, 1 - at.y});
            rect->setAnchorMax({at.x, 1 - at.y});
        }
        arrow.transform().setLocalEulerAngles({0, 0, turn});
    }
}
