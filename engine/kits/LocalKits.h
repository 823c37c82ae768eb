#pragma once
// The local stand-ins for the outside kits. Initialisation completes at once; every call is
// written to the event log.
#include "engine/kits/Kits.h"

namespace engine {

class LocalPublisherKit final : public PublisherKit {
public:
    bool isInitialized() const override { return m_initialized; }
    void onInitialized(std::function<void()> callback) override;
    void initialize() override;
    void levelEvent(std::string_view kind, const KitParams& params) override;
    void setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) override;

private:
    bool m_initialized = false;
    std::vector<std::function<void()>> m_waiting;
    std::function<void(std::string_view, const KitParams&)> m_hook;
};

class LocalAdsKit final : public AdsKit {
public:
    explicit LocalAdsKit(const std::map<std::string, std::string, std::less<>>& remote) : m_remote(remote) {}
    bool isInitialized() const override { return m_initialized; }
    void onInitialized(std::function<void()> callback) override;
    void initialize() override;
    std::optional<std::string> remoteVariable(std::string_view name) const override;
    void openMediationDebugger() override;
    void showBanner() override;

private:
    const std::map<std::string, std::string, std::less<>>& m_remote;
    bool m_initialized = false;
    std::vector<std::function<void()>> m_waiting;
};

class LocalAnalyticsKit final : public AnalyticsKit {
public:
    void progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) override;
};

class LocalSocialKit final : public SocialKit {
public:
    bool isInitialized() const override { return m_initialized; }
    void initialize() override;
    void logAppEvent(std::string_view name, const KitParams& params) override;

private:
    bool m_initialized = false;
};

class LocalHapticsKit final : public HapticsKit {
public:
    void setup() override;
    void heavyImpact() override;
};

}  // namespace engine
