#pragma once
// The tutorial hints: six pulsing texts, one shown at a time over the match. The position of a
// hint in the panel's binding list is its number (0 catch the snake, 1 do not be caught, 2
// escape now, 3 hide under the table, 4 kick over the table, 5 escape to the exit). Showing a
// hint means pushing the panel (again) and choosing the hint; the panel takes no taps, so the
// joystick below it keeps working.
#include <vector>

#include "ui/PanelComponent.h"

namespace engine {
class Image;
}

class GuidePanel final : public PanelComponent {
public:
    enum Hint {
        CatchTheSnack = 0,
        DontBeCaught = 1,
        EscapeNow = 2,
        HideUnderTheTable = 3,
        KickOverTable = 4,
        EscapeToTheExit = 5
    };

    /// Hides every hint and shows hint `dataIndex`; one outside the list logs
    /// "Out of AllTextList Range" and leaves them all hidden.
    void SetGuideString(int dataIndex);
    void HideAllString();
    /// The hint on show, or -1.
    int ShownHint() const;
    size_t HintCount() const { return AllTextList.size(); }

    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseSeconds = 0.5f;

protected:
    void awake() override;

private:
    std::vector<engine::Image*> AllTextList;
};
