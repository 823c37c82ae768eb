#pragma once
// The camera introduction of a level whose rules ask for it (level 1): the camera starts off to the side of the room,
// on the parent at the door, and turns to the player after a second while the parent fades away.
#include "engine/scene/Component.h"

class LvRule : public engine::Component {
protected:
    void start() override;
};
