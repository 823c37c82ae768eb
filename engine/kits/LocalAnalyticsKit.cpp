/*
 * Writes analytics calls to the event log and sends nothing out. Progression and ad events build
 * their own records and hand them straight to EventLog, while start-up, the tracking question and
 * the submit switches go through kitRecord. The object's only state is the start-up flag, the
 * tracking answer and the three switches, and the two event methods read none of it.
 */
#include "engine/kits/LocalAnalyticsKit.h"

#include "engine/kits/KitRecord.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"

namespace engine {

void LocalAnalyticsKit::initialize() {
    kitRecord("analytics", "initialize");
    m_initialized = true;
}

void LocalAnalyticsKit::progressionEvent(std::string_view status, std::string_view p1, std::string_view p2) {
    auto& log = EventLog::get();
    // EventLog::write would drop the record anyway with no sink open and no memory kept; leaving
    // here saves building the Json.
    if (!log.enabled()) return;
    // Both parts stay in the array even when empty: p1 "world1" with p2 "" gives ["world1", ""].
    log.write("analytics", Json{{"kit", "analytics"},
                                {"event", "progression"},
                                {"status", std::string(status)},
                                {"progression", Json::array({std::string(p1), std::string(p2)})}});
}

void LocalAnalyticsKit::adEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                                std::string_view placement) {
    auto& log = EventLog::get();
    if (!log.enabled()) return;
    log.write("analytics", Json{{"kit", "analytics"},
                                {"event", "ad"},
                                {"action", analyticsAdActionName(action)},
                                {"ad_type", analyticsAdTypeName(type)},
                                {"network", std::string(network)},
                                {"placement", std::string(placement)}});
}

void LocalAnalyticsKit::requestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) {
    // Without an answer from setTrackingAnswer, needsTrackingAuthorization() is false, and a
    // caller that asks all the same gets Authorized.
    TrackingAuthorization given = m_trackingAnswer.value_or(TrackingAuthorization::Authorized);
    if (kitRecordsOn())
        kitRecord("analytics", "tracking_authorization", Json{{"answer", trackingAuthorizationName(given)}});
    // Runs before this call returns, so the caller must be ready for the answer when it asks.
    if (answer) answer(given);
}

void LocalAnalyticsKit::setSubmitErrors(bool on) {
    m_submitErrors = on;
    if (kitRecordsOn()) kitRecord("analytics", "submit_errors", Json{{"on", on}});
}
void LocalAnalyticsKit::setSubmitFpsAverage(bool on) {
    m_submitFpsAverage = on;
    if (kitRecordsOn()) kitRecord("analytics", "submit_fps_average", Json{{"on", on}});
}
void LocalAnalyticsKit::setSubmitFpsCritical(bool on) {
    m_submitFpsCritical = on;
    if (kitRecordsOn()) kitRecord("analytics", "submit_fps_critical", Json{{"on", on}});
}

}  // namespace engine
