#pragma once
// The outside kits the game only calls: the publisher's integration kit, the advertising kit's
// remote variables, analytics, the social kit and haptics. Each is an interface with a local
// stand-in that behaves plausibly and writes every call to the event log ("kit" records;
// analytics calls as "analytics" records). Tests and the command line can swap or steer them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"

namespace engine {

/// Named parameters of a kit event, in insertion order.
using KitParams = Json;

class PublisherKit {
public:
    virtual ~PublisherKit() = default;
    virtual bool isInitialized() const = 0;
    /// Runs `callback` when the kit reports it has initialised (at once if it already has).
    virtual void onInitialized(std::function<void()> callback) = 0;
    virtual void initialize() = 0;
    /// "level started", "level complete", "level failed", "level restart" with named parameters.
    virtual void levelEvent(std::string_view kind, const KitParams& params) = 0;
    /// Every game event the kit logs is also handed to this hook (name, parameters).
    virtual void setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) = 0;
};

class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual bool isInitialized() const = 0;
    virtual void onInitialized(std::function<void()> callback) = 0;
    virtual void initialize() = 0;
    /// The server's remote variable, or nothing when it supplies none.
    virtual std::optional<std::string> remoteVariable(std::string_view name) const = 0;
    virtual void openMediationDebugger() = 0;
    virtual void showBanner() = 0;
};

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    /// status: "start", "complete" or "fail"; two progression texts.
    virtual void progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) = 0;
};

class SocialKit {
public:
    virtual ~SocialKit() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize() = 0;
    virtual void logAppEvent(std::string_view name, const KitParams& params) = 0;
};

class HapticsKit {
public:
    virtual ~HapticsKit() = default;
    virtual void setup() = 0;
    virtual void heavyImpact() = 0;
};

/// The kits of this run (an engine registry). Created with the local stand-ins.
class Kits {
public:
    static Kits& get();

    PublisherKit& publisher() { return *m_publisher; }
    AdsKit& ads() { return *m_ads; }
    AnalyticsKit& analytics() { return *m_analytics; }
    SocialKit& social() { return *m_social; }
    HapticsKit& haptics() { return *m_haptics; }

    /// Remote variables the local advertising kit will serve (--remote KEY=VALUE, tests).
    void setRemoteVariable(std::string name, std::string value);
    void clearRemoteVariables();
    /// Back to fresh local stand-ins (tests).
    void reset();

private:
    Kits();
    std::unique_ptr<PublisherKit> m_publisher;
    std::unique_ptr<AdsKit> m_ads;
    std::unique_ptr<AnalyticsKit> m_analytics;
    std::unique_ptr<SocialKit> m_social;
    std::unique_ptr<HapticsKit> m_haptics;
    std::map<std::string, std::string, std::less<>> m_remote;
};

}  // namespace engine
