#pragma once
// The follow camera's part in a match, as the match controller asks for it.
#include "match/MatchPorts.h"

class MatchCameraMoves final : public MatchCamera {
public:
    void FollowPlayer() override;
    void EndOfMatchShot() override;
};
