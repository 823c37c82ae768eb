#pragma once
// The match's screens as panels of the stack: what the match controller and the characters
// ask for, in panels.
#include "characters/CharacterPorts.h"
#include "match/MatchPorts.h"

class MatchPanels final : public MatchScreens, public CharacterScreens {
public:
    void Prepare() override;
    void OpenScene(Screen first) override;
    void SetJoystickShown(bool shown) override;
    void ShowSnakeCount() override;
    void CloseMatch() override;
    void Show(Screen screen) override;
    BaseControl* PresetPlayer() override;
    bool JoystickShown() override;
};
