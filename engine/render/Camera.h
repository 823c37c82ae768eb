#pragma once
// The camera the 3D scene is drawn from. It looks along its object's local +Z with local +Y up
// (the content's left-handed convention: X right, Y up, Z forward), with a vertical field of
// view and near and far clip distances in metres.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;                 ///< vertical, degrees [Limit: 1..179]
    float nearClip = 0.1f;                     ///< metres [Limit: > 0]
    float farClip = 100.0f;                    ///< metres [Limit: > nearClip]
    Color clearColor{0.62f, 0.80f, 0.95f, 1};  ///< a soft sky blue
    /// Width over height of the picture it was last drawn into (the renderer sets it each frame;
    /// a portrait phone's until then, and headless), for whoever frames the view.
    float aspect = 9.0f / 16.0f;
    /// The narrowest picture (width / height) the vertical field of view holds at: a narrower
    /// one (a tall phone's) is drawn with a vertical field widened to show as much width as at
    /// this shape, so that what a layout of this shape frames keeps its place in the layout's
    /// box, the extra height showing more above and below. 0: the vertical field of view holds
    /// at every shape (a narrower picture shows less at the sides).
    float fitAspect = 0;

    /// The vertical field of view the renderer draws with on a picture of `pictureAspect`
    /// (width / height), degrees: fieldOfView, widened where fitAspect asks.
    float drawnFieldOfView(float pictureAspect) const;
    /// On the picture it was last drawn into.
    float drawnFieldOfView() const { return drawnFieldOfView(aspect); }
    /// The vertical field of view that shows on a picture of aspect `to` as much width as
    /// `degrees` shows on one of aspect `from` (both > 0), clamped as setFieldOfView clamps.
    static float sameWidth(float degrees, float from, float to);

    /// The first camera that became active and enabled and still is, or null.
    static Camera* main();
    /// Clamps to [1, 179] degrees.
    void setFieldOfView(float degrees);
    /// Where a world point lands on a screen of `width` x `height` pixels (y down), with the
    /// projection the renderer draws with there (fitAspect included). False when the point is behind the near plane
    /// (then `px` is left alone).
    bool worldToScreen(const Vec3& world, float width, float height, Vec2& px) const;

    static void describeFields(Fields<Camera>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ActiveList<Camera> m_active;
};

}  // namespace engine
