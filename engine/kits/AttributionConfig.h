#pragma once
// The attribution kit's start-up configuration. The app token is a setting of the build (the
// kit settings file), never a constant in code, and is never written to any log.
#include <string>
#include <string_view>

namespace engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    /// 12 lower-case letters or digits (isValidAppToken).
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    /// Lets the log level go down to Suppress (a production build's wish).
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    /// Keeps sending while the application is in the background.
    bool sendInBackground = false;
};

/// Exactly 12 characters, each a-z or 0-9.
bool isValidAppToken(std::string_view token);
/// "sandbox", "production".
const char* attributionEnvironmentName(AttributionEnvironment environment);
/// "verbose", "debug", "info", "warn", "error", "assert", "suppress".
const char* attributionLogLevelName(AttributionLogLevel level);

}  // namespace engine
