#pragma once
// The full-screen material of a camera (a post-processing effect): the 3D picture is drawn to
// the screen through it before the 2D layer goes on top. Put it on the camera's object.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class ScreenMaterial : public Component {
public:
    /// "_ColorMul": the picture is multiplied by max(colorMul, 0). 1 leaves it unchanged, 0 and
    /// below (a blink tweens it to -1) is black; above 1 brightens (up to 2x).
    float colorMul = 1.0f;

    /// The factor the picture is multiplied by, [0, 2].
    float factor() const {
        if (!(colorMul > 0.0f)) return 0.0f;  // also NaN
        return colorMul < 2.0f ? colorMul : 2.0f;
    }

    static void describeFields(Fields<ScreenMaterial>& f) { f.add("_ColorMul", &ScreenMaterial::colorMul); }
};

}  // namespace engine
