#pragma once
// The command line of the game (see README):
//   snakehide [--headless] [--data-dir DIR] [--content DIR] [--seed N]
//             [--frames N | --until-result | --levels N] [--autoplay] [--player-model MODEL]
//             [--side child|snake]
//             [--script FILE] [--events FILE|-] [--remote KEY=VALUE]... [--screenshot FILE --at-frame N]
//             [--fixed-step] [--window-size WxH] [--verbose] [--kit-settings FILE]
//             [--ad-video MODE] [--ad-video-seconds S] [--ad-interstitial MODE] [--ad-banner MODE]
//             [--consent-rules none|apply]
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/PlayerModel.h"
#include "engine/kits/AdTypes.h"

/// The game's folder name in the user's data folders.
inline constexpr std::string_view kDataFolderName = "snakehide";
/// The exit code of a game, or a `prefs` change, refused because another one holds the data
/// folder.
inline constexpr int kExitFolderInUse = 6;

struct CommandLine {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    uint64_t seed = 1;
    std::optional<int64_t> frames;
    bool untilResult = false;
    std::optional<int> levels;
    bool autoplay = false;
    /// With autoplay: who plays the player's character (its side's brain, or a model of a person).
    PlayerModel playerModel = PlayerModel::Brain;
    std::optional<std::string> side;  ///< "child" or "snake"
    std::optional<std::string> script;
    std::optional<std::string> events;
    std::vector<std::pair<std::string, std::string>> remote;
    std::optional<std::string> screenshot;
    std::optional<int64_t> atFrame;
    /// A window runs fixed 1/60 s frames too (screenshots and recordings that repeat).
    bool fixedStep = false;
    /// The window's width and height in pixels; none: the default portrait window.
    std::optional<std::pair<int, int>> windowSize;
    bool verbose = false;
    /// The kits' settings file (default: KitSettings.json in the content folder).
    std::optional<std::string> kitSettings;
    /// The local advertising kit's testers' modes.
    engine::AdTestModes adModes;
    /// Consent rules apply to this user: the local consent kit asks at the first launch.
    bool consentRulesApply = false;

    /// --help or -h: print the help and stop.
    bool help = false;
    /// Options given that do nothing in the chosen mode, one line each.
    std::vector<std::string> warnings;

    /// The longest run --frames asks for (a day of play) and --at-frame names.
    static constexpr int64_t kMaxFrames = 60ll * 60 * 60 * 24;
    /// The most levels --levels asks for.
    static constexpr int kMaxLevels = 100000;

    /// Parses argv[1..]; on a bad command line returns nothing with the reason in `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static const std::string& usage();
    /// A line for each option and the exit codes.
    static const std::string& help_text();
    /// The known option closest to a mistyped one ("--level" gives "--levels"), or empty.
    static std::string suggest(std::string_view option);
};
