#include "engine/kits/LocalHapticsKit.h"

#include <SDL.h>

#include "engine/kits/KitRecord.h"

namespace engine {

namespace {
// A heavy impact is a short full-strength pulse, a light one a shorter, softer tap.
constexpr float kHeavyStrength = 1.0f;
constexpr unsigned kHeavyMs = 60;
constexpr float kLightStrength = 0.35f;
constexpr unsigned kLightMs = 25;
}  // namespace

struct LocalHapticsKit::Device {
    SDL_Haptic* haptic = nullptr;
    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
};

LocalHapticsKit::LocalHapticsKit(const KitEnvironment& env) : m_env(env) {}
LocalHapticsKit::~LocalHapticsKit() = default;

void LocalHapticsKit::setup() {
    kitRecord("haptics", "setup");
    if (m_device || !m_env.windowed) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    auto device = std::make_unique<Device>();
    // The first device that can rumble; none is the usual desktop, and pulses then only log.
    for (int i = 0; i < SDL_NumHaptics() && !device->haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            device->haptic = h;
        else if (h)
            SDL_HapticClose(h);
    }
    m_device = std::move(device);
}

void LocalHapticsKit::pulse(float strength, unsigned milliseconds) {
    if (m_device && m_device->haptic) SDL_HapticRumblePlay(m_device->haptic, strength, milliseconds);
}

void LocalHapticsKit::heavyImpact() {
    kitRecord("haptics", "heavy_impact");
    pulse(kHeavyStrength, kHeavyMs);
}

void LocalHapticsKit::lightImpact() {
    kitRecord("haptics", "light_impact");
    pulse(kLightStrength, kLightMs);
}

void LocalHapticsKit::release() {
    kitRecord("haptics", "release");
    m_device.reset();
}

}  // namespace engine
