#pragma once
// The glow drawn around an object's meshes: a constant glow in a colour, or a flashing one.
// The renderer reads these switches; nothing here draws.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Highlighter : public Component {
public:
    bool constant = false;
    Color constantColor{1, 1, 1, 1};
    bool tween = true;  ///< the flashing glow

    void ConstantOn(const Color& c) {
        constantColor = c;
        constant = true;
    }
    void ConstantOff() { constant = false; }

    static void describeFields(Fields<Highlighter>& f) {
        f.add("constant", &Highlighter::constant)
            .add("constantColor", &Highlighter::constantColor)
            .add("tween", &Highlighter::tween);
    }
};

}  // namespace engine
