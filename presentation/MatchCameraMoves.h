#pragma once
// The follow camera's part in a match, as the match controller and the characters ask for it.
#include "characters/CharacterPorts.h"
#include "match/MatchPorts.h"

class MatchCameraMoves final : public MatchCamera, public CharacterCamera {
public:
    void FollowPlayer() override;
    void EndOfMatchShot(bool won) override;

    bool Exists() override;
    engine::GameObject* Target() override;
    void SetTarget(engine::GameObject* target) override;
    void Disable() override;
    void Shake(float amplitude, float seconds) override;
};
