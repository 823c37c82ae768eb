#pragma once
// Put on a computer child: its own speed factor instead of the usual 0.6.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class TestAISpeed : public engine::Component {
public:
    float speed = 0.6f;
    static void describeFields(engine::Fields<TestAISpeed>& f) { f.add("speed", &TestAISpeed::speed); }
};
