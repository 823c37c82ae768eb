#include "engine/kits/KitSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/kits/AttributionConfig.h"
#include "engine/resources/BoundedFile.h"
#include "engine/resources/Json.h"
#include "engine/resources/JsonDepth.h"
#include "engine/resources/TextCheck.h"

namespace engine {
namespace {
constexpr std::string_view kToken = "attribution_app_token";
constexpr std::string_view kStartLevel = "interstitial_start_level";
constexpr std::string_view kInterval = "interstitial_interval";
constexpr std::string_view kAdUnits = "ad_units";

// Keys come from the file: quoted short, so a stray paste cannot flood the log, and never one
// that could be an app token standing in the wrong place (the token is never logged).
std::string shortKey(std::string_view key) {
    if (isValidAppToken(key)) return "of 12 letters and digits (not shown: it may be the app token)";
    if (!isValidUtf8(key)) return "that is not UTF-8";
    constexpr size_t kMax = 40;
    size_t cut = std::min(key.size(), kMax);
    while (cut < key.size() && cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;
    std::string out = "'" + std::string(key.substr(0, cut)) + (key.size() > cut ? "...'" : "'");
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

    if (std::string deep = jsonNestingProblem(text); !deep.empty()) {
        report(LogLevel::Error, "not valid JSON (" + deep + "); the defaults stay");
        return s;
    }
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Only the position: the parser's own message quotes the text around it, which may be
        // the token.
        report(LogLevel::Error, "not valid JSON (" + textPosition(text, e.byte) + "); the defaults stay");
        return s;
    } catch (const Json::exception&) {
        // A number too large for a double (1e400) is the one other way the reader refuses.
        report(LogLevel::Error, "not valid JSON (a number out of range); the defaults stay");
        return s;
    }
    if (!doc.is_object()) {
        report(LogLevel::Error, "expects a JSON object; the defaults stay");
        return s;
    }

    bool sawToken = false;
    // What may be the token: its value, and any key shaped like one (a token pasted in the wrong
    // place). "interstitial" has the shape too, but it is a word of this file.
    std::vector<std::string> secrets;
    auto mayBeToken = [&secrets](const std::string& key) {
        if (isValidAppToken(key) && key != "interstitial") secrets.push_back(key);
    };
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
                    mayBeToken(u.key());
                    report(LogLevel::Warning,
                           std::string(kAdUnits) + ": unknown format " + shortKey(u.key()) + " ignored");
                } else if (!u.value().is_string()) {
                    report(LogLevel::Error, std::string(kAdUnits) + "." + u.key() + " expects text; the default stays");
                } else {
                    *target = u.value().get<std::string>();
                }
            }
        } else {
            mayBeToken(key);
            report(LogLevel::Warning, "unknown key " + shortKey(key) + " ignored");
        }
    }
    if (!sawToken) report(LogLevel::Warning, "no " + std::string(kToken) + "; attribution will not start");
    // A token may also stand inside another key: whatever was said, it is never in it.
    if (!s.attributionAppToken.empty()) secrets.push_back(s.attributionAppToken);
    for (const std::string& secret : secrets) {
        for (Problem& p : problems) {
            for (size_t at; (at = p.text.find(secret)) != std::string::npos;)
                p.text.replace(at, secret.size(), "(the app token)");
        }
    }
    return s;
}

KitSettings KitSettings::load(const std::string& path) {
    static_assert(kMaxFileBytes == filekind::KitSettings.maxBytes);
    FileRead read = readBoundedFile(path, filekind::KitSettings);
    if (!read.ok()) {
        // A missing or unreadable file is usual on a developer's machine; one that is too large
        // or not a file at all is a mistake worth an error.
        const bool unreadable = read.missing || read.reason.starts_with("cannot be read");
        log::write(unreadable ? LogLevel::Warning : LogLevel::Error,
                   read.error + "; the defaults stay and attribution will not start");
        return {};
    }
    const std::string& text = *read.bytes;
    std::vector<Problem> problems;
    KitSettings s = parse(text, path, problems);
    for (const Problem& p : problems) log::write(p.level, p.text);
    return s;
}

}  // namespace engine
