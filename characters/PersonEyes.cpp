/*
 * Keeps the last 32 looks in a ring: Look overwrites the oldest slot once it is full, and Seen
 * walks back from the newest to one old enough.
 */
#include "characters/PersonEyes.h"

#include "characters/BaseControl.h"
#include "characters/MatchContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {
constexpr float kSightWithoutCamera = 10.0f;
}

void PersonEyes::Look(float now, const engine::Vec3& eye) {
    Frame& f = m_frames[m_next];
    f.time = now;
    f.count = 0;
    const engine::Camera* camera = engine::Camera::main();
    for (const BaseControl* c : MatchContext::Current()->SnackList()) {
        if (f.count == kCharacters) break;
        Sight& s = f.sights[f.count++];
        s.who = c;
        s.at = c->transform().position();
        s.shown = c->IsShow();
        s.snake = c->IsSnack();
        engine::Vec2 px;
        // The 1 by 1 viewport makes px a fraction of the screen, so the bounds are 0 to 1 at any
        // resolution.
        s.onScreen = camera ? camera->worldToScreen(s.at, 1, 1, px) && px.x >= 0 && px.x <= 1 && px.y >= 0 && px.y <= 1
                            : engine::Vec3::distance(s.at, eye) <= kSightWithoutCamera;
    }
    m_next = (m_next + 1) % kLooks;
    if (m_count < kLooks) ++m_count;
}

std::span<const PersonEyes::Sight> PersonEyes::Seen(float now, float delay) const {
    if (m_count == 0) return {};
    // Newest first: the first look old enough, else the oldest kept.
    const Frame* pick = nullptr;
    for (std::size_t i = 1; i <= m_count; ++i) {
        // Adding kLooks keeps the unsigned index from wrapping: with m_next 0 and i 1 this is slot
        // 31.
        const Frame& f = m_frames[(m_next + kLooks - i) % kLooks];
        pick = &f;
        if (now - f.time >= delay) break;
    }
    // The span points into the ring, so later looks overwrite it.
    return {pick->sights.data(), pick->count};
}
