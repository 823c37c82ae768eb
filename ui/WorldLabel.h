#pragma once
// A label that stands at a point of the level: its object carries a Canvas, and every frame its
// first child with a RectTransform is placed where the object's world position lands on the
// screen (the label's bottom centre on the point), kept whole inside the screen and below the
// HUD's top rows: a point just off the screen's edge holds its label at the edge, one farther
// out (or behind the camera) moves it out of sight, as does a blink of the screen past half
// dark. A label that would cover one already placed in the frame (two characters side by side)
// stands just above it instead. The floating counters, name tags and podium scores are built
// on it.
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class WorldLabel final : public engine::Component {
public:
    /// The top of the screen kept free for the HUD's rows (the coins, the countdown, the snake
    /// row and the counters, and under them the last seconds' warning and its +30 s button),
    /// and a margin at the other edges, screen fractions.
    float topBand = 0.25f, margin = 0.01f;

    /// Where a label of `size` (screen fractions) whose point lands at `at` (fractions from the
    /// left and the bottom) stands: its bottom centre; false when it is too far off to show.
    bool Keep(engine::Vec2 at, engine::Vec2 size, engine::Vec2& anchor) const;
    /// `anchor` moved up, past every label already placed in this frame that a label of `size`
    /// there would cover (down below them when the top rows leave no room above).
    engine::Vec2 Clear(engine::Vec2 anchor, engine::Vec2 size) const;

    static void describeFields(engine::Fields<WorldLabel>& f);

    /// Places the label now (it also does so after every frame).
    void Place();
    /// The widget that is moved, or null when the label has none.
    engine::RectTransform* root() const { return m_root.get(); }

    ~WorldLabel() override { m_active.remove(this); }

protected:
    void awake() override;
    void onEnable() override { m_active.add(this); }
    void onDisable() override { m_active.remove(this); }
    void lateUpdate() override { Place(); }

private:
    /// Where the label stood when it was last placed, in screen fractions, and in which frame.
    struct Placed {
        engine::Vec2 anchor, size;
        uint64_t frame = UINT64_MAX;
    };
    bool Covers(engine::Vec2 anchor, engine::Vec2 size, const Placed& other) const;

    engine::Ref<engine::Canvas> m_canvas;
    engine::Ref<engine::RectTransform> m_root;
    Placed m_placed;
    engine::ActiveList<WorldLabel> m_active;
};
