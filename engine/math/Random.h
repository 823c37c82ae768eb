#pragma once
// The run's random source. Seeded once (--seed), so that one seed gives one run everywhere:
// the mapping to ranges is our own, not the standard library's distributions, whose output
// differs between library versions.
#include <cstdint>
#include <random>

#include "engine/math/Vec.h"

namespace engine {

class Random {
public:
    static void seed(uint64_t s) { gen().seed(static_cast<std::mt19937_64::result_type>(s)); }
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(gen()() % span));
    }
    /// A float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    /// A float in [0, 1].
    static float value() { return static_cast<float>(gen()() >> 40) / static_cast<float>((1u << 24) - 1); }
    /// A point inside the unit circle (by rejection, so uniform over the disc).
    static Vec2 insideUnitCircle() {
        for (;;) {
            Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
            if (p.x * p.x + p.y * p.y <= 1.0f) return p;
        }
    }
    /// A point inside the unit sphere.
    static Vec3 insideUnitSphere() {
        for (;;) {
            Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
            if (p.sqrLength() <= 1.0f) return p;
        }
    }

private:
    static std::mt19937_64& gen() {
        static std::mt19937_64 g(1);
        return g;
    }
};

}  // namespace engine
