#pragma once
// A soft shadow on the floor under an object: a dark ellipse (or rounded rectangle) at the
// floor's height, turned with the object about the vertical, shifted a little away from the
// light, fading as the object rises (a jump, a throw) and gone as it sinks through the floor. What the shadow costs on
// a software rasteriser is a few blended quads, against a depth pass and a lookup on every lit pixel for a shadow map.
// Put it on a character's or a piece's root.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class ContactShadow : public Component {
public:
    ~ContactShadow() override;

    Vec2 size{0.6f, 0.6f};  ///< full extents along the object's local x and z, metres [Limit: > 0]
    Vec3 offset;            ///< from the object's place, in its own axes (scaled by it)
    float softness = 0.5f;  ///< the share of the half size the edge fades over [Limit: 0.05..1]
    float opacity = 0.4f;   ///< darkness at the middle [Limit: 0..1]
    bool round = true;      ///< an ellipse; false: a rectangle with rounded corners (furniture)
    float ground = 0.0f;    ///< the floor's height it lies on, world metres

    /// The shadows now active and enabled, in the order they became so. Main thread only.
    static const std::vector<ContactShadow*>& active();

    static void describeFields(Fields<ContactShadow>& f);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ActiveList<ContactShadow> m_active;
};

}  // namespace engine
