#pragma once
// The snake brain: every 0.33 s it stays hidden while the child is near, runs for the nearest
// free hiding spot when caught in the open, flees when there is none, and otherwise wanders.
#include "characters/BaseAI.h"

class SnackAI : public BaseAI {
public:
    float baseSpeed = 0.0f;
    engine::bt::Status Escape();

protected:
    void start() override;
    void update() override;
    std::unique_ptr<engine::bt::Node> BuildTree() override;
};
