#pragma once
// The local stand-ins for the publisher's kit and the social kit, and the start-up gate the
// stand-ins share. Initialisation completes at once; every call is written to the
// event log. The advertising, analytics, attribution, haptics and consent stand-ins have
// files of their own.
#include "engine/kits/Kits.h"

namespace engine {

/// A kit's start-up: callbacks wait for it, or run at once once it is done.
class InitGate {
public:
    bool done() const { return m_done; }
    void onDone(std::function<void()> callback);
    /// Marks the start-up done and runs the waiting callbacks; false if it was done already.
    bool open();

private:
    bool m_done = false;
    std::vector<std::function<void()>> m_waiting;
};

class LocalPublisherKit final : public PublisherKit {
public:
    bool isInitialized() const override { return m_init.done(); }
    void onInitialized(std::function<void()> callback) override { m_init.onDone(std::move(callback)); }
    void initialize() override;
    void levelEvent(std::string_view kind, const KitParams& params) override;
    void setGameEventHook(std::function<void(std::string_view, const KitParams&)> hook) override;

private:
    InitGate m_init;
    std::function<void(std::string_view, const KitParams&)> m_hook;
};

class LocalSocialKit final : public SocialKit {
public:
    bool isInitialized() const override { return m_initialized; }
    void initialize() override;
    void logAppEvent(std::string_view name, const KitParams& params) override;

private:
    bool m_initialized = false;
};

}  // namespace engine
