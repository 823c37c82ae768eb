#pragma once
// Level 1's camera introduction: the camera starts off to the side of the room and turns to
// the player after a second.
#include "engine/scene/Component.h"

class LvRule : public engine::Component {
protected:
    void start() override;
};
