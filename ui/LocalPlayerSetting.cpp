#include "ui/LocalPlayerSetting.h"

#include <cmath>
#include <string>

#include "characters/BaseControl.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "match/GameManager.h"

namespace {
std::optional<engine::Json> ReadPrefab(const char* path) {
    std::string why;
    std::optional<engine::Json> doc = engine::Resources::loadJson(path, why);
    if (!doc) engine::log::error(std::string("player marker: ") + why + "; it is not shown");
    return doc;
}
}  // namespace

LocalPlayerSetting::LocalPlayerSetting() = default;
LocalPlayerSetting::~LocalPlayerSetting() = default;

void LocalPlayerSetting::awake() {
    m_arrowPrefab = ReadPrefab("Arrow");
    m_circlePrefab = ReadPrefab("Circle");
    MakeMarkers();
}

engine::GameObject* LocalPlayerSetting::MakeMarker(std::optional<engine::Json>& prefab, const char* path) {
    if (!prefab) return nullptr;
    engine::GameObject* o = engine::SceneManager::get().instantiate(*prefab, &m_holder->transform(), path);
    if (!o) {
        // The build logged why; a template that does not build is not tried again every level.
        prefab.reset();
        return nullptr;
    }
    o->transform().setPosition({0, 0, 0});
    o->setActive(false);
    return o;
}

void LocalPlayerSetting::MakeMarkers() {
    m_holder = engine::SceneManager::get().createObject("LocalPlayerMarkers");
    ArrowObj = MakeMarker(m_arrowPrefab, "Arrow");
    CircleObj = MakeMarker(m_circlePrefab, "Circle");
    checkTimer.ReStart();
}

void LocalPlayerSetting::lateUpdate() {
    // After the characters have moved this frame, so the markers sit where the player is drawn.
    if (!m_holder.get()) MakeMarkers();
    engine::GameObject* arrow = ArrowObj.get();
    engine::GameObject* circle = CircleObj.get();
    GameManager* gm = GameManager::Existing();
    BaseControl* player = gm ? gm->localPlayer() : nullptr;
    // 1. No player: nothing to mark (the arrow's time waits for one).
    if (!player) {
        if (circle) circle->setActive(false);
        if (arrow) arrow->setActive(false);
        return;
    }
    // 2, 3. The arrow bobs above the player, higher above a child than above a snake; a decided
    //    match (a level reopened on its win panel) points out nobody.
    const engine::Vec3 p = player->transform().position();
    if (arrow && gm->IsGameOver()) {
        arrow->setActive(false);
    } else if (arrow) {
        const bool snake = player->IsSnack();
        const float low = snake ? kSnakeArrowLow : kChildArrowLow;
        const float high = snake ? kSnakeArrowHigh : kChildArrowHigh;
        const float k = std::fabs(std::sin(kBobRate * static_cast<float>(engine::Time::time())));
        arrow->setActive(true);
        arrow->transform().setPosition({p.x, p.y + low + (high - low) * k, p.z});
    }
    // 4. The circle at the feet.
    if (circle) {
        circle->setActive(true);
        circle->transform().setPosition({p.x, p.y + kCircleLift, p.z});
    }
    // 5. The arrow's second runs in game time: it stands while the match is paused.
    checkTimer.OnUpdate(engine::Time::deltaTime() * gm->GameSpeed());
    if (arrow && checkTimer.IsFinish()) {
        engine::GameObject::destroy(arrow);
        ArrowObj.reset();
    }
}
