#pragma once
// Fades the wall standing right in front of the level's child (on the camera's side) to half
// opacity and restores it when the child moves away. One wall at most is faded at a time.
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class WallTransparent : public engine::Component {
public:
    static constexpr float minAlpha = 0.5f;
    static constexpr float Distance = 1.25f;

    void ClearTargetWallTrans();
    static void SetWallAlpha(engine::MeshRenderer* renderer, float value);
    /// The renderer a wall's opacity is read from: its own, or the first on the objects on it.
    static engine::MeshRenderer* WallLook(engine::GameObject& wall);
    /// The opacity of everything that shows the wall: its renderer and those on its objects.
    static void SetWallLookAlpha(engine::GameObject& wall, float value);
    engine::Collider* targetWall() const { return m_targetWall.get(); }

protected:
    void start() override;
    void update() override;

private:
    engine::Ref<engine::Collider> m_targetWall;
    uint32_t layerMask = 0;
};
