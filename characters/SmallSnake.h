#pragma once
// A small snake lying in the level, spinning; the first child or animal that comes within
// 0.4 swallows it.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class SmallSnake : public engine::Component {
public:
    /// Degrees per second; drawn from 150..199 on the first frame.
    float angle = 180.0f;
    static void describeFields(engine::Fields<SmallSnake>& f) { f.add("angle", &SmallSnake::angle); }

protected:
    void start() override;
    void update() override;
};
