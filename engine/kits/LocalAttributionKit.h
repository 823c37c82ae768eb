#pragma once
// The local attribution stand-in: starts once with a well-formed token and records the start
// (the configuration without the token).
#include "engine/kits/Kits.h"

namespace engine {

class LocalAttributionKit final : public AttributionKit {
public:
    bool isStarted() const override { return m_started; }
    bool start(const AttributionConfig& config) override;

    /// The configuration it started with (tests); empty token before the start.
    const AttributionConfig& config() const { return m_config; }

private:
    bool m_started = false;
    AttributionConfig m_config;
};

}  // namespace engine
