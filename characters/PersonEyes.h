#pragma once
// What a person playing sees, as late as a person reacts: a look at every character of the
// match each frame, kept for a moment, so that a player model acts on what was there a
// reaction time ago. A person sees only what the screen shows (the main camera's view; without
// a camera, what is within 10 m). Fixed buffers: looking allocates nothing.
#include <array>
#include <cstddef>
#include <span>

#include "engine/math/Vec.h"

class BaseControl;

class PersonEyes {
public:
    /// A person's reaction time, seconds.
    static constexpr float kReaction = 0.25f;

    struct Sight {
        const BaseControl* who = nullptr;  ///< identity only: never dereferenced
        engine::Vec3 at;
        bool shown = false;  ///< active and not hidden
        bool onScreen = false;
        bool snake = false;
        /// In sight: shown, and on the screen.
        bool seen() const { return shown && onScreen; }
    };

    /// Looks at the match's characters at `now` (seconds of play), from `eye` (the player's
    /// character) when there is no camera.
    void Look(float now, const engine::Vec3& eye);
    /// What was seen `delay` seconds before `now` (the oldest look kept when none is that old);
    /// empty before the first look.
    std::span<const Sight> Seen(float now, float delay = kReaction) const;

private:
    static constexpr std::size_t kLooks = 32;       ///< a quarter second at up to 120 frames a second
    static constexpr std::size_t kCharacters = 24;  ///< more than any level has
    struct Frame {
        float time = 0;
        std::size_t count = 0;
        std::array<Sight, kCharacters> sights;
    };
    std::array<Frame, kLooks> m_frames{};
    std::size_t m_next = 0, m_count = 0;
};
