#pragma once
// A marker that bobs over the spot it was placed on: between minY and maxY above it, repeating
// every pi / speed seconds of game time.
#include "engine/math/Vec.h"
#include "engine/scene/ComponentRegistry.h"

class ArrorAnimator final : public engine::Component {
public:
    float minY = 1.3f;
    float maxY = 1.7f;
    float speed = 3.5f;
    static void describeFields(engine::Fields<ArrorAnimator>& f);

    /// The height above the start at game time `t`.
    float HeightAt(double t) const;
    const engine::Vec3& pos() const { return m_pos; }

protected:
    void start() override;
    void update() override;

private:
    engine::Vec3 m_pos{};
};
