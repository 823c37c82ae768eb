#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "engine/math/FloatText.h"

namespace {
template <class N>
bool parseNumber(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<N>) {
        return !text.empty() && engine::readFloat(text.data(), end, out) == end;
    } else {
        auto [p, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && p == end && !text.empty();
    }
}
constexpr std::string_view kOptions[] = {
    "--headless", "--data-dir",         "--content",         "--seed",       "--frames",        "--until-result",
    "--levels",   "--autoplay",         "--player-model",    "--side",       "--script",        "--events",
    "--remote",   "--screenshot",       "--at-frame",        "--fixed-step", "--verbose",       "--kit-settings",
    "--ad-video", "--ad-video-seconds", "--ad-interstitial", "--ad-banner",  "--consent-rules", "--help"};

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}
}  // namespace

std::string CommandLine::suggest(std::string_view option) {
    if (option.size() > 64) return {};
    std::string bare(option);
    if (bare.starts_with("-") && !bare.starts_with("--")) bare = "-" + bare;  // -levels
    std::string best;
    size_t bestDistance = 3;  // two edits at most, or the option is something else
    for (std::string_view known : kOptions) {
        size_t d = editDistance(bare, known);
        // "--lev" is short for one option only when no other starts the same way.
        if (bare.size() >= 4 && known.starts_with(bare)) d = std::min<size_t>(d, 1);
        if (d < bestDistance) {
            bestDistance = d;
            best = known;
        } else if (d == bestDistance && d > 0) {
            best.clear();  // two as close: no guess
        }
    }
    return best;
}

const char* CommandLine::help_text() {
    return "Snake Hide, a hide-and-seek game of children and snakes.\n\n"
           "  --headless              no window; fixed 1/60 s frames\n"
           "  --data-dir DIR          where saved progress lives (DIR/prefs.db)\n"
           "  --content DIR           the read-only data folder (ABundles/, DebugMode.txt, KitSettings.json)\n"
           "  --seed N                the run's random seed\n"
           "  --frames N              run N frames\n"
           "  --until-result          run until the first result\n"
           "  --levels N              run until the level number has moved on N times (N >= 1)\n"
           "  --autoplay              tap the screens through and play the player's side\n"
           "  --player-model MODEL    with --autoplay, who plays: brain (the side's computer brain, default),\n"
           "                          hider or dodger (a snake), person (a child steered as a person does)\n"
           "  --side child|snake      the side to pick where a choice is offered\n"
           "  --script FILE           timed inputs (a JSON list of steps; see README)\n"
           "  --events FILE|-         the event log as JSON Lines (- for standard output)\n"
           "  --remote KEY=VALUE      an advertising kit remote variable for this run\n"
           "  --screenshot FILE       in a window: save frame --at-frame N as a PNG\n"
           "  --at-frame N            the frame of --screenshot\n"
           "  --fixed-step            a window runs fixed 1/60 s frames as well\n"
           "  --verbose               info log lines on standard error\n"
           "  --kit-settings FILE     another kit settings file\n"
           "  --ad-video MODE         ready, not-ready, fail or no-reward\n"
           "  --ad-video-seconds S    how long a rewarded video plays (0 to 3600)\n"
           "  --ad-interstitial MODE  ready, not-ready or fail\n"
           "  --ad-banner MODE        loaded or not-loaded\n"
           "  --consent-rules MODE    none or apply: whether the consent rules apply where the game runs\n"
           "  --help, -h              this help\n\n"
           "Exit codes: 0 done, 2 bad command line, input script or event log, 3 the content could not be\n"
           "read, 4 the run ended without the result it waited for, 5 no display to open a window on, 6 the\n"
           "data folder is in use by another game.\n\n";
}

const char* CommandLine::usage() {
    return "usage: snakehide [--headless] [--data-dir DIR] [--content DIR] [--seed N]\n"
           "                 [--frames N | --until-result | --levels N] [--autoplay] [--player-model MODEL]\n"
           "                 [--side child|snake] [--script FILE] [--events FILE|-] [--remote KEY=VALUE]...\n"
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
        if (a == "--help" || a == "-h") {
            cl.help = true;
            return cl;
        } else if (a == "--headless") {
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
            if (n < 1) {
                error = "--levels expects a number of levels of at least 1, got '" + args[i] + "'";
                return std::nullopt;
            }
            cl.levels = n;
        } else if (a == "--until-result") {
            cl.untilResult = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--player-model") {
            const std::string* v = value("brain, hider, dodger or person");
            if (!v) return std::nullopt;
            auto m = PlayerModels::FromName(*v);
            if (!m) {
                error = "--player-model expects brain, hider, dodger or person, got '" + *v + "'";
                return std::nullopt;
            }
            cl.playerModel = *m;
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
            if (std::string near = suggest(a); !near.empty()) error += " (did you mean " + near + "?)";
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
    if (cl.headless && cl.screenshot)
        cl.warnings.emplace_back("--screenshot does nothing with --headless: screenshots are taken in a window");
    if (cl.playerModel != PlayerModel::Brain && !cl.autoplay)
        cl.warnings.emplace_back("--player-model does nothing without --autoplay: a person plays");
    if (cl.headless && cl.fixedStep)
        cl.warnings.emplace_back("--fixed-step does nothing with --headless: headless frames are always fixed");
    return cl;
}
