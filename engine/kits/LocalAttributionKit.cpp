/*
 * Lets an attribution start succeed once per object; a repeated start or a malformed token gets a
 * log line and false, and leaves the stored configuration as it was.
 */
#include "engine/kits/LocalAttributionKit.h"

#include "engine/kits/KitRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"

namespace engine {

bool LocalAttributionKit::start(const AttributionConfig& config) {
    if (m_started) {
        log::warning("attribution: already started; the second start is ignored");
        return false;
    }
    // Checked before m_started is set, so a refused token does not use up the one start: a later
    // call with a good token still works.
    if (!isValidAppToken(config.appToken)) {
        log::error("attribution: the app token is not 12 lower-case letters or digits; not started");
        return false;
    }
    m_started = true;
    m_config = config;
    // Everything but the token: it is a setting of the build, not something to leave in logs.
    if (kitRecordsOn())
        kitRecord("attribution", "start",
                  Json{{"environment", attributionEnvironmentName(config.environment)},
                       {"log_level", attributionLogLevelName(config.logLevel)},
                       {"allow_suppress_log_level", config.allowSuppressLogLevel},
                       {"send_in_background", config.sendInBackground}});
    return true;
}

}  // namespace engine
