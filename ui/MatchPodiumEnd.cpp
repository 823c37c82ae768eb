#include "ui/MatchPodiumEnd.h"

#include "ui/GameEndPodium.h"
#include "ui/KillSnackUI.h"

bool MatchPodiumEnd::IsPodiumLevel() { return GameEndPodium::Instance() != nullptr; }

int MatchPodiumEnd::Kills(int slot) {
    // A level whose counter never took its slot counts nothing for that side.
    KillSnackUI* label = KillSnackUI::InSlot(slot);
    return label ? label->KillSize() : 0;
}

void MatchPodiumEnd::DelaySetGameEnd(bool isWin) {
    if (GameEndPodium* podium = GameEndPodium::Instance()) podium->DelaySetGameEnd(isWin);
}
