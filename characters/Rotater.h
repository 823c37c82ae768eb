#pragma once
// A spinner: turns its object about its own axes by `angles` degrees a second of game time
// (pick-ups lying in a level, a guard's dizzy stars).
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class Rotater : public engine::Component {
public:
    engine::Vec3 angles{0, 90, 0};
    static void describeFields(engine::Fields<Rotater>& f) { f.add("angles", &Rotater::angles); }

protected:
    void update() override;
};
