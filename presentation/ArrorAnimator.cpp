/*
 * Stores the start position once and computes each frame's place from it and the game time, so
 * offsets never accumulate.
 */
#include "presentation/ArrorAnimator.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void ArrorAnimator::describeFields(engine::Fields<ArrorAnimator>& f) {
    f.add("minY", &ArrorAnimator::minY).add("maxY", &ArrorAnimator::maxY).add("speed", &ArrorAnimator::speed);
}

float ArrorAnimator::HeightAt(double t) const {
    // The absolute sine stays within 0 to 1: minY at t = 0, maxY at the peak.
    return minY + (maxY - minY) * static_cast<float>(std::fabs(std::sin(t * speed)));
}

void ArrorAnimator::start() { m_pos = transform().position(); }

void ArrorAnimator::update() { transform().setPosition(m_pos + engine::Vec3{0, HeightAt(engine::Time::time()), 0}); }
