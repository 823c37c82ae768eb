#include "engine/kits/Kits.h"

#include "engine/kits/LocalKits.h"

namespace engine {

Kits& Kits::get() {
    static Kits kits;
    return kits;
}

Kits::Kits() { reset(); }

void Kits::reset() {
    m_publisher = std::make_unique<LocalPublisherKit>();
    m_ads = std::make_unique<LocalAdsKit>(m_remote);
    m_analytics = std::make_unique<LocalAnalyticsKit>();
    m_social = std::make_unique<LocalSocialKit>();
    m_haptics = std::make_unique<LocalHapticsKit>();
}

void Kits::setRemoteVariable(std::string name, std::string value) { m_remote[std::move(name)] = std::move(value); }
void Kits::clearRemoteVariables() { m_remote.clear(); }

}  // namespace engine
