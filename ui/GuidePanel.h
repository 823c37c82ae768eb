#pragma once
// The tutorial hints: six pulsing texts, one shown at a time over the match. The position of a
// hint in the panel's binding list is its number (0 catch the snake, 1 do not be caught, 2
// escape now, 3 hide under the table, 4 kick over the table, 5 escape to the exit). Showing a
// hint means pushing the panel (again) and choosing the hint; the panel takes no taps, so the
// joystick below it keeps working. Each hint belongs to one side and is shown only to a player of
// that side; a hint leaves once read (kReadSeconds), and stands where it covers neither the
// player nor the snakes (HintSlot).
#include <vector>

#include "core/ChildOrSnack.h"
#include "ui/HintSlot.h"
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

    /// The side a hint speaks to.
    static ChildOrSnack HintSide(int hint);
    /// The hint's name in the event log ("KickOverTable").
    static const char* HintName(int hint);

    /// Hides every hint and shows hint `dataIndex`; one outside the list logs
    /// "Out of AllTextList Range" and leaves them all hidden.
    void SetGuideString(int dataIndex);
    void HideAllString();
    /// The hint on show, or -1.
    int ShownHint() const;
    size_t HintCount() const { return AllTextList.size(); }

    static constexpr float kPulseScale = 0.8f;
    static constexpr float kPulseSeconds = 0.5f;
    /// Seconds a hint stays up: read, it goes.
    static constexpr float kReadSeconds = 4.0f;

protected:
    void awake() override;
    void update() override;

private:
    std::vector<engine::Image*> AllTextList;
    float m_shownFor = 0;  ///< unscaled seconds the hint on show has been up
    HintSlot::Slot m_slot = HintSlot::Upper;
    std::vector<HintSlot::Box> m_boxes;  ///< reused every frame
};
