#include "app/CommandLine.h"

#include <charconv>

namespace {
template <class N>
bool parseNumber(const std::string& text, N& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}
}  // namespace

const char* CommandLine::usage() {
    return "usage: snakehide [--headless] [--data-dir DIR] [--content DIR] [--seed N]\n"
           "                 [--frames N | --until-result | --levels N] [--autoplay] [--side child|snake]\n"
           "                 [--script FILE] [--events FILE|-] [--remote KEY=VALUE]...\n"
           "                 [--screenshot FILE --at-frame N] [--fixed-step] [--verbose]\n"
           "                 [--kit-settings FILE] [--ad-video ready|not-ready|fail|no-reward]\n"
           "                 [--ad-video-seconds S] [--ad-interstitial ready|not-ready|fail]\n"
           "                 [--ad-banner loaded|not-loaded] [--consent-rules none|apply]\n"
           "       snakehide prefs list|get KEY|set KEY VALUE|delete-all [--data-dir DIR]\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        auto number = [&](auto& out, const char* what) {
            const std::string* v = value(what);
            if (!v) return false;
            if (!parseNumber(*v, out) || out < 0) {
                error = a + " expects " + what + ", got '" + *v + "'";
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fixed-step") {
            cl.fixedStep = true;
        } else if (a == "--data-dir" || a == "--content" || a == "--script" || a == "--events" || a == "--screenshot" ||
                   a == "--kit-settings") {
            const std::string* v = value("a path");
            if (!v) return std::nullopt;
            if (a == "--data-dir")
                cl.dataDir = *v;
            else if (a == "--content")
                cl.contentDir = *v;
            else if (a == "--script")
                cl.script = *v;
            else if (a == "--events")
                cl.events = *v;
            else if (a == "--kit-settings")
                cl.kitSettings = *v;
            else
                cl.screenshot = *v;
        } else if (a == "--seed") {
            if (!number(cl.seed, "a whole number")) return std::nullopt;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!number(n, "a whole number of frames")) return std::nullopt;
            cl.frames = n;
        } else if (a == "--at-frame") {
            int64_t n = 0;
            if (!number(n, "a frame number")) return std::nullopt;
            cl.atFrame = n;
        } else if (a == "--levels") {
            int n = 0;
            if (!number(n, "a number of levels")) return std::nullopt;
            cl.levels = n;
        } else if (a == "--until-result") {
            cl.untilResult = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--side") {
            const std::string* v = value("child or snake");
            if (!v) return std::nullopt;
            if (*v != "child" && *v != "snake") {
                error = "--side expects child or snake, got '" + *v + "'";
                return std::nullopt;
            }
            cl.side = *v;
        } else if (a == "--ad-video" || a == "--ad-interstitial" || a == "--ad-banner") {
            const char* choices = a == "--ad-video"          ? "ready, not-ready, fail or no-reward"
                                  : a == "--ad-interstitial" ? "ready, not-ready or fail"
                                                             : "loaded or not-loaded";
            const std::string* v = value(choices);
            if (!v) return std::nullopt;
            bool known = false;
            if (a == "--ad-video") {
                if (auto m = engine::rewardedVideoModeFromName(*v)) cl.adModes.rewardedVideo = *m, known = true;
            } else if (a == "--ad-interstitial") {
                if (auto m = engine::interstitialModeFromName(*v)) cl.adModes.interstitial = *m, known = true;
            } else if (auto m = engine::bannerModeFromName(*v)) {
                cl.adModes.banner = *m, known = true;
            }
            if (!known) {
                error = a + " expects " + choices + ", got '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--consent-rules") {
            const std::string* v = value("none or apply");
            if (!v) return std::nullopt;
            if (*v != "none" && *v != "apply") {
                error = "--consent-rules expects none or apply, got '" + *v + "'";
                return std::nullopt;
            }
            cl.consentRulesApply = *v == "apply";
        } else if (a == "--ad-video-seconds") {
            const std::string* v = value("seconds");
            if (!v) return std::nullopt;
            float s = 0;
            // At most an hour: a typo of many digits must not hold a run forever.
            if (!parseNumber(*v, s) || !(s >= 0) || s > 3600) {
                error = "--ad-video-seconds expects seconds from 0 to 3600, got '" + *v + "'";
                return std::nullopt;
            }
            cl.adModes.rewardedVideoSeconds = s;
        } else if (a == "--remote") {
            const std::string* v = value("KEY=VALUE");
            if (!v) return std::nullopt;
            size_t eq = v->find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--remote expects KEY=VALUE, got '" + *v + "'";
                return std::nullopt;
            }
            cl.remote.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    int runLengths = (cl.frames ? 1 : 0) + (cl.untilResult ? 1 : 0) + (cl.levels ? 1 : 0);
    if (runLengths > 1) {
        error = "--frames, --until-result and --levels exclude each other";
        return std::nullopt;
    }
    if (cl.screenshot.has_value() != cl.atFrame.has_value()) {
        error = "--screenshot and --at-frame go together";
        return std::nullopt;
    }
    return cl;
}
