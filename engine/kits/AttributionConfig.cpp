/*
 * Checks the form of an app token and names the configuration's enums.
 */
#include "engine/kits/AttributionConfig.h"

namespace engine {

bool isValidAppToken(std::string_view token) {
    if (token.size() != 12) return false;
    // Plain range comparisons keep the result independent of the locale; upper-case letters fail.
    // Passing says only that the form is right, not that the kit knows the token.
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

const char* attributionEnvironmentName(AttributionEnvironment environment) {
    // Everything other than Production reads as "sandbox", so a new environment would need its own
    // branch.
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* attributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "verbose";
        case AttributionLogLevel::Debug: return "debug";
        case AttributionLogLevel::Info: return "info";
        case AttributionLogLevel::Warn: return "warn";
        case AttributionLogLevel::Error: return "error";
        case AttributionLogLevel::Assert: return "assert";
        case AttributionLogLevel::Suppress: return "suppress";
    }
    return "?";
}

}  // namespace engine
