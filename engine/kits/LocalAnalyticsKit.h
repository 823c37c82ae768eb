#pragma once
// The local analytics stand-in: events become "analytics" records, calls "kit" records. It
// asks for tracking authorisation only when told to play an iPhone (tests), and then answers
// at once with the answer it was given.
#include <optional>

#include "engine/kits/Kits.h"

namespace engine {

class LocalAnalyticsKit final : public AnalyticsKit {
public:
    bool isInitialized() const override { return m_initialized; }
    void initialize() override;
    void progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) override;
    void adEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                 std::string_view placement) override;
    bool needsTrackingAuthorization() const override { return m_trackingAnswer.has_value(); }
    void requestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) override;
    void setSubmitErrors(bool on) override;
    void setSubmitFpsAverage(bool on) override;
    void setSubmitFpsCritical(bool on) override;

    /// Plays a platform that asks before tracking, where the player gives `answer`.
    void setTrackingAnswer(std::optional<TrackingAuthorization> answer) { m_trackingAnswer = answer; }
    bool submitErrors() const { return m_submitErrors; }
    bool submitFpsAverage() const { return m_submitFpsAverage; }
    bool submitFpsCritical() const { return m_submitFpsCritical; }

private:
    bool m_initialized = false;
    std::optional<TrackingAuthorization> m_trackingAnswer;
    bool m_submitErrors = false;
    bool m_submitFpsAverage = false;
    bool m_submitFpsCritical = false;
};

}  // namespace engine
