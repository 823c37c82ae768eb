#include "engine/kits/KitSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/kits/AttributionConfig.h"
#include "engine/resources/Json.h"

namespace engine {
namespace {
constexpr std::string_view kToken = "attribution_app_token";
constexpr std::string_view kStartLevel = "interstitial_start_level";
constexpr std::string_view kInterval = "interstitial_interval";
constexpr std::string_view kAdUnits = "ad_units";

// Keys come from the file: quoted short, so a stray paste cannot flood the log.
std::string shortKey(std::string_view key) {
    constexpr size_t kMax = 40;
    std::string out = "'" + std::string(key.substr(0, kMax)) + (key.size() > kMax ? "...'" : "'");
    return out;
}
}  // namespace

const std::string& KitSettings::adUnit(AdFormat format) const {
    switch (format) {
        case AdFormat::RewardedVideo: return rewardedVideoAdUnit;
        case AdFormat::Interstitial: return interstitialAdUnit;
        case AdFormat::Banner: return bannerAdUnit;
    }
    return bannerAdUnit;
}

KitSettings KitSettings::parse(std::string_view text, std::string_view fileName, std::vector<Problem>& problems) {
    KitSettings s;
    const std::string file(fileName);
    auto report = [&](LogLevel level, const std::string& what) { problems.push_back({level, file + ": " + what}); };

    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Only the position: the parser's own message quotes the text around it, which may be
        // the token.
        report(LogLevel::Error, "not valid JSON (at byte " + std::to_string(e.byte) + "); the defaults stay");
        return s;
    }
    if (!doc.is_object()) {
        report(LogLevel::Error, "expects a JSON object; the defaults stay");
        return s;
    }

    bool sawToken = false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == kToken) {
            sawToken = true;
            if (v.is_string() && isValidAppToken(v.get_ref<const std::string&>()))
                s.attributionAppToken = v.get<std::string>();
            else
                report(LogLevel::Error,
                       std::string(kToken) + " is not 12 lower-case letters or digits; attribution will not start");
        } else if (key == kStartLevel) {
            if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                v.get<int64_t>() <= std::numeric_limits<int>::max())
                s.interstitialStartLevel = static_cast<int>(v.get<int64_t>());
            else
                report(LogLevel::Error, std::string(kStartLevel) + " expects a whole number; " +
                                            std::to_string(s.interstitialStartLevel) + " stays");
        } else if (key == kInterval) {
            double d = v.is_number() ? v.get<double>() : -1.0;
            if (std::isfinite(d) && d >= 0 && d <= std::numeric_limits<float>::max())
                s.interstitialInterval = static_cast<float>(d);
            else
                report(LogLevel::Error, std::string(kInterval) + " expects seconds (a number >= 0); " +
                                            std::to_string(static_cast<int>(s.interstitialInterval)) + " stays");
        } else if (key == kAdUnits) {
            if (!v.is_object()) {
                report(LogLevel::Error, std::string(kAdUnits) + " expects an object; the defaults stay");
                continue;
            }
            for (auto u = v.begin(); u != v.end(); ++u) {
                std::string* target = u.key() == "rewarded_video" ? &s.rewardedVideoAdUnit
                                      : u.key() == "interstitial" ? &s.interstitialAdUnit
                                      : u.key() == "banner"       ? &s.bannerAdUnit
                                                                  : nullptr;
                if (!target) {
                    report(LogLevel::Warning,
                           std::string(kAdUnits) + ": unknown format " + shortKey(u.key()) + " ignored");
                } else if (!u.value().is_string()) {
                    report(LogLevel::Error, std::string(kAdUnits) + "." + u.key() + " expects text; the default stays");
                } else {
                    *target = u.value().get<std::string>();
                }
            }
        } else {
            report(LogLevel::Warning, "unknown key " + shortKey(key) + " ignored");
        }
    }
    if (!sawToken) report(LogLevel::Warning, "no " + std::string(kToken) + "; attribution will not start");
    return s;
}

KitSettings KitSettings::load(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        log::warning("kit settings " + path + " cannot be read (" + ec.message() +
                     "); the defaults stay and attribution will not start");
        return {};
    }
    if (size > kMaxFileBytes) {
        log::error("kit settings " + path + " is " + std::to_string(size) + " bytes, more than " +
                   std::to_string(kMaxFileBytes) + "; the defaults stay");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        log::warning("kit settings " + path + " cannot be read; the defaults stay and attribution will not start");
        return {};
    }
    std::vector<Problem> problems;
    KitSettings s = parse(text, path, problems);
    for (const Problem& p : problems) log::write(p.level, p.text);
    return s;
}

}  // namespace engine
