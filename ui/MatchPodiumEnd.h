#pragma once
// The match's view of a duel level: the podium in the scene and the two kill counters.
#include "match/MatchPorts.h"

class MatchPodiumEnd final : public MatchPodium {
public:
    bool IsPodiumLevel() override;
    int Kills(int slot) override;
    void DelaySetGameEnd(bool isWin) override;
};
