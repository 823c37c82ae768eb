/*
 * Turns the game's argument words into a CommandLine, driven by one table of options that also
 * yields the help, the usage and the suggestions for mistyped names. The parse loop looks a word
 * up in the table, and the function in that row reads what it needs through a Reader, which shares
 * the loop's index and the error string. When a row's function returns false the error is already
 * written, and the half-filled result is dropped. Rules between options are checked after the
 * loop, so they hold in whatever order the words came.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>

#include "engine/math/FloatText.h"

namespace {

// Succeeds only when the number uses up the whole text, so "12" passes while "12x", " 12" and an
// empty text fail as whole numbers. `out` may be written even on failure ("12x" leaves 12 in it),
// so callers must not use it after false.
template <class N>
bool parseNumber(const std::string& text, N& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<N>) {
        return !text.empty() && engine::readFloat(text.data(), end, out) == end;
    } else {
        // from_chars takes no leading "+" or blank, and a minus sign only for signed types. A
        // number too large for N comes back as an error in `ec`, not as a wrapped value.
        auto [p, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && p == end && !text.empty();
    }
}

// A run this long is a typo, not a test: --frames stops at a day of play, --levels at 100,000
// levels (a day of self-play and more).
constexpr int64_t kMostFrames = CommandLine::kMaxFrames;
constexpr int kMostLevels = CommandLine::kMaxLevels;

/// The option being read and the words after it.
class Reader {
public:
    // `args`, `at` and `error` are held by reference and must outlive the reader. The option's
    // word is bound here, before `at` moves, so messages still name the option once its value has
    // been read.
    Reader(const std::vector<std::string>& args, size_t& at, std::string& error)
        : m_args(args), m_at(at), m_option(args[at]), m_error(error) {}

    const std::string& option() const { return m_option; }
    /// The option's value, or null with "X needs WHAT" as the error.
    const std::string* value(const char* what) {
        if (m_at + 1 >= m_args.size()) {
            m_error = option() + " needs " + what;
            return nullptr;
        }
        // Moving the shared index makes the parse loop step over the value instead of looking it
        // up as an option. The word is taken whatever it looks like, which lets "--events -" work.
        return &m_args[++m_at];
    }
    /// A whole number from 0 to `most`; "X expects WHAT, got 'V'" otherwise.
    template <class N>
    bool number(N& out, const char* what, N most = std::numeric_limits<N>::max()) {
        const std::string* v = value(what);
        if (!v) return false;
        // The sign test matters for signed types: "-5" parses as an int and is turned away here. A
        // number that overflows N fails in parseNumber, so its message does not mention the limit
        // below.
        if (!parseNumber(*v, out) || out < 0) return refuse(std::string(what), *v);
        // With the frame limit of 60 * 60 * 60 * 24 = 5184000, "5184000" passes and "5184001" is
        // refused with "of at most 5184000" in the message.
        if (out > most) return refuse(std::string(what) + " of at most " + std::to_string(most), *v);
        return true;
    }
    /// A frame count or number, at most a day of play.
    bool frames(std::optional<int64_t>& out, const char* what) {
        // Read into a local first, so the optional stays empty on failure; a set optional is what
        // tells the later checks that the option was given.
        int64_t n = 0;
        if (!number(n, what, kMostFrames)) return false;
        out = n;
        return true;
    }
    /// A path, which may not be empty (an empty one would mean the working folder, or the root).
    bool path(std::optional<std::string>& out) {
        const std::string* v = value("a path");
        if (!v) return false;
        if (v->empty()) return refuse("a path", *v);
        out = *v;
        return true;
    }
    /// "X expects WHAT, got 'V'".
    bool refuse(const std::string& what, const std::string& got) {
        // The constant false lets a row's function write `return r.refuse(...)` and so report and
        // fail in one step.
        m_error = option() + " expects " + what + ", got '" + got + "'";
        return false;
    }

private:
    const std::vector<std::string>& m_args;
    size_t& m_at;
    const std::string& m_option;
    std::string& m_error;
};

using Parse = bool (*)(CommandLine&, Reader&);

// One option: its name, the value it takes (as the help shows it), how the usage shows it (empty:
// within another's), whether it starts a usage line, its help line and how it is read.
struct Option {
    // Matched letter for letter by find(), and also the text that suggest() measures against, so
    // names must be unique.
    std::string_view name;
    std::string_view value;
    std::string_view usage;
    // Breaks the line before this option, not after it.
    bool usageLine;
    std::string_view help;
    // A plain function pointer, so the lambdas in the table cannot capture and work only on the
    // two arguments. A flag's lambda returns its own assignment of true, which sets the field and
    // reports success at once.
    Parse parse;
};

// Serves three rows and tells them apart by the option's name. The last branch takes whatever is
// not a video or interstitial option as the banner, so a further ad option needs its own branch
// here and its own list of choices.
bool adMode(CommandLine& cl, Reader& r) {
    const std::string& a = r.option();
    const char* choices = a == "--ad-video"          ? "ready, not-ready, fail or no-reward"
                          : a == "--ad-interstitial" ? "ready, not-ready or fail"
                                                     : "loaded or not-loaded";
    // The same list of choices serves a missing value here and an unknown one at the end.
    const std::string* v = r.value(choices);
    if (!v) return false;
    bool known = false;
    if (a == "--ad-video") {
        if (auto m = engine::rewardedVideoModeFromName(*v)) cl.adModes.rewardedVideo = *m, known = true;
    } else if (a == "--ad-interstitial") {
        if (auto m = engine::interstitialModeFromName(*v)) cl.adModes.interstitial = *m, known = true;
    } else if (auto m = engine::bannerModeFromName(*v)) {
        cl.adModes.banner = *m, known = true;
    }
    return known || r.refuse(choices, *v);
}

// The table, in the order of the help and the usage.
const Option kOptions[] = {
    {"--headless", "", "[--headless]", false, "no window; fixed 1/60 s frames",
     [](CommandLine& cl, Reader&) { return cl.headless = true; }},
    {"--data-dir", "DIR", "[--data-dir DIR]", false, "where saved progress lives (DIR/prefs.db)",
     [](CommandLine& cl, Reader& r) { return r.path(cl.dataDir); }},
    {"--content", "DIR", "[--content DIR]", false,
     "the read-only data folder (ABundles/, DebugMode.txt, KitSettings.json)",
     [](CommandLine& cl, Reader& r) { return r.path(cl.contentDir); }},
    {"--seed", "N", "[--seed N]", false, "the run's random seed",
     [](CommandLine& cl, Reader& r) { return r.number(cl.seed, "a whole number"); }},
    {"--frames", "N", "[--frames N | --until-result | --levels N]", true, "run N frames",
     [](CommandLine& cl, Reader& r) { return r.frames(cl.frames, "a whole number of frames"); }},
    {"--until-result", "", "", false, "run until the first result",
     [](CommandLine& cl, Reader&) { return cl.untilResult = true; }},
    {"--levels", "N", "", false, "run until the level number has moved on N times (N >= 1)",
     [](CommandLine& cl, Reader& r) {
         int n = 0;
         if (!r.number(n, "a number of levels", kMostLevels)) return false;
         // number() lets 0 through, so the lower bound needs its own test. A negative count has
         // already been refused above with the general message.
         if (n < 1) {
             return r.refuse("a number of levels of at least 1", std::to_string(n));
         }
         cl.levels = n;
         return true;
     }},
    {"--autoplay", "", "[--autoplay]", false, "tap the screens through and play the player's side",
     [](CommandLine& cl, Reader&) { return cl.autoplay = true; }},
    {"--player-model", "MODEL", "[--player-model MODEL]", false,
     "with --autoplay, who plays: brain (default), hider, dodger or person (README: Balance)",
     [](CommandLine& cl, Reader& r) {
         const std::string* v = r.value("brain, hider, dodger or person");
         if (!v) return false;
         auto m = PlayerModels::FromName(*v);
         if (!m) return r.refuse("brain, hider, dodger or person", *v);
         cl.playerModel = *m;
         return true;
     }},
    {"--side", "child|snake", "[--side child|snake]", false, "the side to pick where a choice is offered",
     [](CommandLine& cl, Reader& r) {
         const std::string* v = r.value("child or snake");
         if (!v) return false;
         if (*v != "child" && *v != "snake") return r.refuse("child or snake", *v);
         cl.side = *v;
         return true;
     }},
    {"--script", "FILE", "[--script FILE]", true, "timed inputs (a JSON list of steps; see README)",
     [](CommandLine& cl, Reader& r) { return r.path(cl.script); }},
    {"--events", "FILE|-", "[--events FILE|-]", false, "the event log as JSON Lines (- for standard output)",
     [](CommandLine& cl, Reader& r) { return r.path(cl.events); }},
    {"--remote", "KEY=VALUE", "[--remote KEY=VALUE]...", false, "an advertising kit remote variable for this run",
     [](CommandLine& cl, Reader& r) {
         const std::string* v = r.value("KEY=VALUE");
         if (!v) return false;
         // Only the first '=' splits: "a=b=c" gives the key "a" and the value "b=c", and "a="
         // gives an empty value. An empty key, as in "=b", is refused.
         size_t eq = v->find('=');
         if (eq == std::string::npos || eq == 0) return r.refuse("KEY=VALUE", *v);
         // Repeats add up in the order given, and a key given twice is kept twice. Options that
         // fill a single field keep the last value instead.
         cl.remote.emplace_back(v->substr(0, eq), v->substr(eq + 1));
         return true;
     }},
    {"--screenshot", "FILE", "[--screenshot FILE --at-frame N]", true, "in a window: save frame --at-frame N as a PNG",
     [](CommandLine& cl, Reader& r) { return r.path(cl.screenshot); }},
    {"--at-frame", "N", "", false, "the frame of --screenshot",
     [](CommandLine& cl, Reader& r) { return r.frames(cl.atFrame, "a frame number"); }},
    {"--fixed-step", "", "[--fixed-step]", false, "a window runs fixed 1/60 s frames as well",
     [](CommandLine& cl, Reader&) { return cl.fixedStep = true; }},
    {"--window-size", "WxH", "[--window-size WxH]", false,
     "the window's size in pixels (default 540x960; a tall phone's shape: 390x844)",
     [](CommandLine& cl, Reader& r) {
         const char* what = "WIDTHxHEIGHT, each from 64 to 8192 pixels";
         const std::string* v = r.value(what);
         if (!v) return false;
         const size_t x = v->find('x');
         int w = 0, h = 0;
         // Both halves must be whole numbers: "390x844" gives 390 and 844, while "390x844x2" fails
         // because its second half is "844x2". The range is tested last, when both numbers have
         // been read.
         if (x == std::string::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) ||
             w < 64 || h < 64 || w > 8192 || h > 8192)
             return r.refuse(what, *v);
         cl.windowSize = {{w, h}};
         return true;
     }},
    {"--verbose", "", "[--verbose]", false, "info log lines on standard error",
     [](CommandLine& cl, Reader&) { return cl.verbose = true; }},
    {"--kit-settings", "FILE", "[--kit-settings FILE]", true, "another kit settings file",
     [](CommandLine& cl, Reader& r) { return r.path(cl.kitSettings); }},
    {"--ad-video", "MODE", "[--ad-video ready|not-ready|fail|no-reward]", false, "ready, not-ready, fail or no-reward",
     adMode},
    {"--ad-video-seconds", "S", "[--ad-video-seconds S]", true, "how long a rewarded video plays (0 to 3600)",
     [](CommandLine& cl, Reader& r) {
         const std::string* v = r.value("seconds");
         if (!v) return false;
         float s = 0;
         // At most an hour: a typo of many digits must not hold a run forever.
         if (!parseNumber(*v, s) || !(s >= 0) || s > 3600) return r.refuse("seconds from 0 to 3600", *v);
         cl.adModes.rewardedVideoSeconds = s;
         return true;
     }},
    {"--ad-interstitial", "MODE", "[--ad-interstitial ready|not-ready|fail]", false, "ready, not-ready or fail",
     adMode},
    {"--ad-banner", "MODE", "[--ad-banner loaded|not-loaded]", true, "loaded or not-loaded", adMode},
    {"--consent-rules", "MODE", "[--consent-rules none|apply]", false,
     "none or apply: whether the consent rules apply where the game runs",
     [](CommandLine& cl, Reader& r) {
         const std::string* v = r.value("none or apply");
         if (!v) return false;
         if (*v != "none" && *v != "apply") return r.refuse("none or apply", *v);
         cl.consentRulesApply = *v == "apply";
         return true;
     }},
    {"--help", "", "", false, "this help", [](CommandLine& cl, Reader&) { return cl.help = true; }},
};

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the cost of turning the first i letters of a into the first j letters of b. The
    // table takes (a + 1) * (b + 1) cells, which is why suggest() limits the length of what it
    // passes in.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    // Against an empty text the cost is the length of the other one: delete all of a, or insert
    // all of b.
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two neighbours that are crossed count as one edit, so "--sdie" is 1 away from
            // "--side", not 2. Both indices must be above 1, or a[i - 2] and b[j - 2] would reach
            // before the start.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Gives a pointer into the constant table, or null for an unknown word. The short form is mapped
// here, so "-h" has no row of its own and help_text() adds it by hand.
const Option* find(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const Option& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

std::string CommandLine::suggest(std::string_view option) {
    if (option.size() > 64) return {};
    std::string bare(option);
    // With the second dash restored, "-levels" is at distance 0 from "--levels" instead of 1.
    if (bare.starts_with("-") && !bare.starts_with("--")) bare = "-" + bare;  // -levels
    std::string best;
    size_t bestDistance = 3;  // two edits at most, or the option is something else
    for (const Option& o : kOptions) {
        std::string_view known = o.name;
        // "--lev" is three inserts from "--levels", too far by itself, but as a beginning of four
        // characters or more it counts as 1. "--ad" begins several names, all at 1, so they tie
        // and nothing is suggested.
        size_t d = editDistance(bare, known);
        // "--lev" is short for one option only when no other starts the same way.
        if (bare.size() >= 4 && known.starts_with(bare)) d = std::min<size_t>(d, 1);
        if (d < bestDistance) {
            bestDistance = d;
            best = known;
        } else if (d == bestDistance && d > 0) {
            // The distance is kept while the name is dropped, so a third name just as close stays
            // out and only a strictly closer one can still win.
            best.clear();  // two as close: no guess
        }
    }
    return best;
}

const std::string& CommandLine::help_text() {
    // Built from the table on the first call and kept until the program ends, so the returned
    // reference stays valid.
    static const std::string text = [] {
        std::string t = "Snake Hide, a hide-and-seek game of children and snakes.\n\n";
        for (const Option& o : kOptions) {
            std::string left = "  " + std::string(o.name);
            if (o.name == "--help") left += ", -h";
            if (!o.value.empty()) left += " " + std::string(o.value);
            // Help lines start at column 26, or two spaces after a longer left part. "
            // --ad-interstitial MODE" is 24 characters, so with its two spaces it just fits; a
            // longer name or value would push its own help out of line.
            left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
            t += left + std::string(o.help) + "\n";
        }
        t += "\nExit codes: 0 done, 2 bad command line, input script or event log, 3 the content could not be\n"
             "read, 4 the run ended without the result it waited for, 5 no display to open a window on, 6 the\n"
             "data folder is in use by another game.\n\n";
        return t;
    }();
    return text;
}

const std::string& CommandLine::usage() {
    static const std::string text = [] {
        std::string t = "usage: snakehide";
        bool first = true;
        for (const Option& o : kOptions) {
            // An empty usage means the option is shown inside another's, as --until-result is with
            // --frames, or not at all, as with --help.
            if (o.usage.empty()) continue;
            if (o.usageLine && !first) t += "\n                ";
            t += " " + std::string(o.usage);
            first = false;
        }
        t += "\n       snakehide prefs list|get KEY|set KEY VALUE|delete-all [--data-dir DIR]\n";
        return t;
    }();
    return text;
}

// Expects the words without the program's name. `error` is written only when nothing is returned;
// warnings travel inside the result and do not stop the run.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = find(args[i]);
        if (!option) {
            error = "unknown option '" + args[i] + "'";
            if (std::string near = suggest(args[i]); !near.empty()) error += " (did you mean " + near + "?)";
            return std::nullopt;
        }
        // Takes `i` itself, not a copy, so after "--seed 7" the loop goes on behind the 7.
        Reader reader(args, i, error);
        if (!option->parse(cl, reader)) return std::nullopt;
        // Returning here also skips the checks between options, so "--frames 5 --levels 2 --help"
        // shows the help. A bad option before --help still fails first.
        if (cl.help) return cl;  // help wins over whatever follows
    }
    // Counts which options were given, not their values, so "--frames 0 --levels 2" is a conflict
    // as well. Giving none of the three is accepted.
    int runLengths = (cl.frames ? 1 : 0) + (cl.untilResult ? 1 : 0) + (cl.levels ? 1 : 0);
    if (runLengths > 1) {
        error = "--frames, --until-result and --levels exclude each other";
        return std::nullopt;
    }
    // Both or neither: comparing presence keeps "--at-frame 0" a valid frame.
    if (cl.screenshot.has_value() != cl.atFrame.has_value()) {
        error = "--screenshot and --at-frame go together";
        return std::nullopt;
    }
    if (cl.headless && cl.screenshot)
        cl.warnings.emplace_back("--screenshot does nothing with --headless: screenshots are taken in a window");
    // Compares with the default, so an explicit "--player-model brain" without --autoplay raises
    // no warning.
    if (cl.playerModel != PlayerModel::Brain && !cl.autoplay)
        cl.warnings.emplace_back("--player-model does nothing without --autoplay: a person plays");
    if (cl.headless && cl.fixedStep)
        cl.warnings.emplace_back("--fixed-step does nothing with --headless: headless frames are always fixed");
    if (cl.headless && cl.windowSize)
        cl.warnings.emplace_back("--window-size does nothing with --headless: there is no window");
    return cl;
}
