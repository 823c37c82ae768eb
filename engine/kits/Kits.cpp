#include "engine/kits/Kits.h"

#include <exception>

#include "engine/kits/LocalAdsKit.h"
#include "engine/kits/LocalAnalyticsKit.h"
#include "engine/kits/LocalAttributionKit.h"
#include "engine/kits/LocalConsentKit.h"
#include "engine/kits/LocalHapticsKit.h"
#include "engine/kits/LocalKits.h"
#include "engine/log/Log.h"

namespace engine {

Kits& Kits::get() {
    static Kits kits;
    return kits;
}

Kits::Kits() { reset(); }

// Each assignment destroys the previous kit, so a reference taken earlier from ads() or a similar
// getter must not be kept across this call.
void Kits::reset() {
    m_env.settings = KitSettings{};
    m_publisher = std::make_unique<LocalPublisherKit>();
    m_ads = std::make_unique<LocalAdsKit>(m_env);
    m_analytics = std::make_unique<LocalAnalyticsKit>();
    m_attribution = std::make_unique<LocalAttributionKit>();
    m_social = std::make_unique<LocalSocialKit>();
    m_haptics = std::make_unique<LocalHapticsKit>(m_env);
    m_consent = std::make_unique<LocalConsentKit>(m_env);
}

// Listeners registered on the old kit go with it; whoever needs them must register again on the
// new one.
void Kits::setAds(std::unique_ptr<AdsKit> kit) { m_ads = kit ? std::move(kit) : std::make_unique<LocalAdsKit>(m_env); }
void Kits::setAnalytics(std::unique_ptr<AnalyticsKit> kit) {
    m_analytics = kit ? std::move(kit) : std::make_unique<LocalAnalyticsKit>();
}
void Kits::setAttribution(std::unique_ptr<AttributionKit> kit) {
    m_attribution = kit ? std::move(kit) : std::make_unique<LocalAttributionKit>();
}

void Kits::setConsent(std::unique_ptr<ConsentKit> kit) {
    m_consent = kit ? std::move(kit) : std::make_unique<LocalConsentKit>(m_env);
}

void Kits::setConsentRulesApply(bool apply) { m_env.consentRulesApply = apply; }

void Kits::setRemoteVariable(std::string name, std::string value) { m_env.remote[std::move(name)] = std::move(value); }
void Kits::clearRemoteVariables() { m_env.remote.clear(); }

void Kits::tick(float unscaledSeconds) {
    // The stand-ins catch their callbacks' exceptions themselves; this is for a kit that does not.
    try {
        m_ads->tick(unscaledSeconds);
    } catch (const std::exception& e) {
        log::error(std::string("ads kit: ") + e.what());
    }
    // A second try block, so a throw from the ads kit does not cost the consent kit its tick.
    try {
        m_consent->tick(unscaledSeconds);
    } catch (const std::exception& e) {
        log::error(std::string("consent kit: ") + e.what());
    }
}

}  // namespace engine
