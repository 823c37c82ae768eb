#pragma once
// The local haptics kit: every call is a "kit" record ("kit": "haptics": setup, heavy_impact,
// light_impact, release). In a window it also drives SDL's haptic device where the machine has
// one (a phone's vibrator, a game pad's rumble); headless it touches no device, so runs repeat.
#include <memory>

#include "engine/kits/Kits.h"

namespace engine {

class LocalHapticsKit final : public HapticsKit {
public:
    explicit LocalHapticsKit(const KitEnvironment& env);
    ~LocalHapticsKit() override;

    void setup() override;
    void heavyImpact() override;
    void lightImpact() override;
    void release() override;

private:
    void pulse(float strength, unsigned milliseconds);

    const KitEnvironment& m_env;
    struct Device;
    std::unique_ptr<Device> m_device;  ///< the SDL device while set up in a window; null otherwise
};

}  // namespace engine
