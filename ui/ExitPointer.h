#pragma once
// An arrow at the edge of the screen that points the way to the level's exit (an escape level's
// doorway) while the exit is out of sight, during the match; hidden when it is in view, before
// Play and once the match is decided. On a widget of the HUD whose image is a downward arrow.
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

class ArrowWinCheck;

class ExitPointer final : public engine::Component {
public:
    /// How far in from the screen's sides, and above its bottom and below its top, the arrow
    /// stands (screen fractions): clear of the HUD's top row and the joystick's area.
    float sideMargin = 0.09f, bottomMargin = 0.24f, topMargin = 0.2f;

    /// Where the arrow stands for an exit seen in the camera's axes at `x` right, `y` up and
    /// `z` ahead (metres), on a view of `aspect` (width / height) and vertical field of view
    /// `fov` degrees: screen fractions from the left and from the top, and the arrow's turn
    /// (degrees, counter-clockwise, 0 pointing down). False when the exit is in view.
    bool Place(const engine::Vec3& seen, float aspect, float fov, engine::Vec2& at, float& turn) const;

    static void describeFields(engine::Fields<ExitPointer>& f);

protected:
    void lateUpdate() override;

private:
    engine::Ref<ArrowWinCheck> m_exit;
    float m_lookAgain = 0;  ///< seconds until the scene is searched for an exit again
};
