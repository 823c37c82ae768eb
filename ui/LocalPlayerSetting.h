#pragma once
// Marks the player's character on screen: an arrow bobbing above it for its first second of
// game time, and a circle at its feet for the rest of the level. Asked for by the match
// controller when it wakes, so it exists in every level; created on a persistent object, it
// outlives the level, while its markers belong to the level's scene: they are made again for
// the next level. Main thread only.
#include <optional>

#include "core/MyTimer.h"
#include "core/Singleton.h"
#include "engine/resources/Json.h"

namespace engine {
class GameObject;
}

class LocalPlayerSetting : public Singleton<LocalPlayerSetting> {
public:
    static constexpr const char* kSingletonName = "LocalPlayerSetting";

    LocalPlayerSetting();
    ~LocalPlayerSetting() override;

    /// The markers' templates, read once when the component is created from the built-in
    /// resources "Arrow" and "Circle"; nothing when a template cannot be read or built (logged
    /// once, and that marker is not shown).
    std::optional<engine::Json> m_arrowPrefab;
    std::optional<engine::Json> m_circlePrefab;
    /// The markers of the current level; the arrow is destroyed once it has been shown 1 s.
    engine::Ref<engine::GameObject> ArrowObj;
    engine::Ref<engine::GameObject> CircleObj;
    /// How long the arrow is shown, in game time (frame time times GameManager::GameSpeed).
    MyTimer checkTimer{1.0f};

    /// The arrow floats between these heights above the player (metres).
    static constexpr float kChildArrowLow = 1.8f, kChildArrowHigh = 2.2f;
    static constexpr float kSnakeArrowLow = 1.3f, kSnakeArrowHigh = 1.7f;
    /// Radians per second of the bob (|sin| of it: a period of about 0.9 s).
    static constexpr float kBobRate = 3.5f;
    /// The circle lies this far above the player's feet, over the floor.
    static constexpr float kCircleLift = 0.08f;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    /// The markers for the active scene, hidden at the origin, and the arrow's time anew.
    void MakeMarkers();
    engine::GameObject* MakeMarker(std::optional<engine::Json>& prefab, const char* path);

    /// An empty object in the markers' scene: gone means the scene is gone, and the markers
    /// are made again for the next one (the arrow alone going is the end of its second).
    engine::Ref<engine::GameObject> m_holder;
};
