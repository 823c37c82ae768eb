// The game's command line: the run options and the testers' ad options.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on whitespace only, with no quoting: runs of spaces collapse, so an empty argument or one
// containing a space cannot be written this way. Tests that need those pass a vector directly.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(CommandLineAds, ParsesEveryAdOptionAlongsideTheOthers) {
    std::string error;
    auto cl = CommandLine::parse(
        Split("--headless --frames 90 --remote ab_experiment_group=b_1 --ad-video no-reward --ad-video-seconds 0.5 "
              "--ad-interstitial not-ready --ad-banner not-loaded --kit-settings /tmp/k.json --seed 7"),
        error);
    // Stops the test here when parsing fails, since the checks below dereference the result;
    // `error` then says why.
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 90);
    EXPECT_EQ(cl->seed, 7u);
    ASSERT_EQ(cl->remote.size(), 1u);
    EXPECT_EQ(cl->adModes.rewardedVideo, engine::RewardedVideoMode::NoReward);
    EXPECT_FLOAT_EQ(cl->adModes.rewardedVideoSeconds, 0.5f);
    EXPECT_EQ(cl->adModes.interstitial, engine::InterstitialMode::NotReady);
    EXPECT_EQ(cl->adModes.banner, engine::BannerMode::NotLoaded);
    EXPECT_EQ(cl->kitSettings, "/tmp/k.json");

    // The same `error` string is reused, and a line without ad options must give the defaults: a
    // ready video of 2 seconds and no kit settings.
    auto plain = CommandLine::parse(Split("--headless"), error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->adModes.rewardedVideo, engine::RewardedVideoMode::Ready);
    EXPECT_FLOAT_EQ(plain->adModes.rewardedVideoSeconds, 2.0f);
    EXPECT_FALSE(plain->kitSettings);
}

// A mode is valid only for its own option: `no-reward` is accepted by `--ad-video` above but
// refused by `--ad-interstitial` here. The lines holding just an option cover a missing value.
TEST(CommandLineAds, RefusesBadValuesNamingTheOption) {
    for (const char* line :
         {"--ad-video maybe", "--ad-video", "--ad-video-seconds -1", "--ad-video-seconds abc", "--ad-video-seconds 1e9",
          "--ad-video-seconds nan", "--ad-interstitial no-reward", "--ad-banner ready", "--kit-settings"}) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(Split(line), error)) << line;
        // `rfind(text, 0)` can match only at position 0, so comparing it with 0 means "starts
        // with". The message must therefore open with the option's name, which is the first word
        // of the line.
        EXPECT_EQ(error.rfind(Split(line)[0], 0), 0u) << line << ": " << error;
    }
}

TEST(CommandLine, ParsesTheRunOptionsAndRefusesBadOnes) {
    std::string error;
    auto cl = CommandLine::parse({"--headless", "--seed", "9", "--until-result", "--remote", "a=b=c", "--remote",
                                  "childTime=25", "--side", "snake", "--events", "-"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless && cl->untilResult);
    EXPECT_EQ(cl->seed, 9u);
    ASSERT_EQ(cl->remote.size(), 2u);
    // The name ends at the first `=` and later ones belong to the value, so `a=b=c` gives `a` and
    // `b=c`.
    EXPECT_EQ(cl->remote[0].first, "a");
    EXPECT_EQ(cl->remote[0].second, "b=c");
    EXPECT_EQ(*cl->side, "snake");
    // No `--player-model` was given, so this is the default.
    EXPECT_EQ(cl->playerModel, PlayerModel::Brain);
    // Walks the table of models instead of listing names, so a model added there is tested too.
    // `--autoplay` is needed for the empty warnings: without it the option is idle and draws one.
    for (const auto& m : PlayerModels::All()) {
        auto played = CommandLine::parse({"--autoplay", "--player-model", std::string(m.name)}, error);
        ASSERT_TRUE(played) << error;
        EXPECT_EQ(played->playerModel, m.model) << m.name;
        EXPECT_TRUE(played->warnings.empty());
    }
    // In order: a missing value, a value that is no number, an empty remote name, a screenshot
    // without its frame, two run lengths at once, an unknown model and a missing model.
    const std::vector<std::vector<std::string>> bad = {{"--seed"},
                                                       {"--seed", "x"},
                                                       {"--remote", "=v"},
                                                       {"--screenshot", "a.png"},
                                                       {"--levels", "2", "--frames", "3"},
                                                       {"--player-model", "robot"},
                                                       {"--player-model"}};
    for (const auto& args : bad) EXPECT_FALSE(CommandLine::parse(args, error)) << args[0];
}

TEST(CommandLine, EmptyPathsAndEndlessLengthsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // 5184000 frames are 24 * 60 * 60 * 60, a day at 60 frames a second. The two huge frame counts
    // fail differently: 9223372036854775807 still fits a signed 64-bit integer and is refused by
    // the limit, while 99999999999999999999 does not fit and is reported as not being a whole
    // number.
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir expects a path, got ''"},
        {{"--content", ""}, "--content expects a path, got ''"},
        {{"--script", ""}, "--script expects a path, got ''"},
        {{"--events", ""}, "--events expects a path, got ''"},
        {{"--kit-settings", ""}, "--kit-settings expects a path, got ''"},
        {{"--screenshot", "", "--at-frame", "1"}, "--screenshot expects a path, got ''"},
        {{"--levels", "100001"}, "--levels expects a number of levels of at most 100000, got '100001'"},
        {{"--levels", "2147483647"}, "at most 100000"},
        {{"--frames", "9223372036854775807"}, "--frames expects a whole number of frames of at most 5184000"},
        {{"--frames", "99999999999999999999"}, "--frames expects a whole number of frames, got"},
        {{"--screenshot", "a.png", "--at-frame", "5184001"}, "--at-frame expects a frame number of at most"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The limits are inclusive: 100000 levels and 5184000 frames pass, while one more of either
    // was refused above.
    std::string error;
    auto longest = CommandLine::parse({"--levels", "100000"}, error);
    ASSERT_TRUE(longest) << error;
    EXPECT_EQ(longest->levels, 100000);
    auto day = CommandLine::parse({"--frames", "5184000"}, error);
    ASSERT_TRUE(day) << error;
}

TEST(CommandLine, HelpAndUsageNameEveryOption) {
    const std::string& help = CommandLine::help_text();
    // The two spaces before and the space after pin the help's layout: an option starts an
    // indented entry and is followed by its description. The trailing space also stops a longer
    // option from matching.
    for (const char* option : {"--headless", "--data-dir DIR", "--levels N", "--events FILE|-", "--ad-banner MODE",
                               "--consent-rules MODE", "--help, -h"})
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
    // The line break is part of the expected text, so rewrapping this paragraph of the help fails
    // here even when its words stay the same.
    EXPECT_NE(help.find("6 the\ndata folder is in use"), std::string::npos) << help;
    const std::string& usage = CommandLine::usage();
    EXPECT_EQ(usage.rfind("usage: snakehide [--headless] [--data-dir DIR] [--content DIR] [--seed N]\n", 0), 0u)
        << usage;
    EXPECT_NE(usage.find("[--frames N | --until-result | --levels N]"), std::string::npos);
    EXPECT_NE(usage.find("[--screenshot FILE --at-frame N]"), std::string::npos);
}

TEST(CommandLine, SuggestsTheNearestOptionForANearMiss) {
    struct Case {
        const char* typed;
        const char* suggested;  // "" for no guess
    };
    // The near misses cover a dropped letter, swapped letters, a missing dash and a cut-off name.
    // `--ad-vid` begins both `--ad-video` and `--ad-video-seconds`, and no guess is expected for
    // it.
    for (const Case& c :
         {Case{"--level", "--levels"}, Case{"--levle", "--levels"}, Case{"-levels", "--levels"},
          Case{"--headles", "--headless"}, Case{"--scirpt", "--script"}, Case{"--until", "--until-result"},
          Case{"--ad-vid", ""}, Case{"--ad-baner", "--ad-banner"}, Case{"--frobnicate", ""}, Case{"x", ""}}) {
        EXPECT_EQ(CommandLine::suggest(c.typed), c.suggested) << c.typed;
        std::string error;
        // The guess must also reach the user: the refusal carries "did you mean" exactly when
        // `suggest` returns a name.
        EXPECT_FALSE(CommandLine::parse({c.typed}, error));
        // Tests the first character, which is the terminating zero for "".
        if (*c.suggested)
            EXPECT_NE(error.find(std::string("did you mean ") + c.suggested + "?"), std::string::npos) << error;
        else
            EXPECT_EQ(error.find("did you mean"), std::string::npos) << error;
    }
}

TEST(CommandLine, WindowSizeTakesWidthByHeightWithinBounds) {
    std::string error;
    auto phone = CommandLine::parse({"--window-size", "390x844", "--fixed-step"}, error);
    ASSERT_TRUE(phone) << error;
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the comma inside them would split the macro's arguments.
    EXPECT_EQ(phone->windowSize, (std::pair{390, 844}));
    EXPECT_TRUE(phone->warnings.empty());
    EXPECT_FALSE(CommandLine::parse({}, error)->windowSize) << "the default window unless one is asked for";
    // Besides malformed text, this holds sizes just out of bounds (63 wide, 8193 high), a capital
    // X, exponents and inner spaces. Such lenient readings of a number must not slip through.
    for (const char* bad : {"390", "390x", "x844", "390x844x2", "390X844", "-390x844", "63x844", "390x8193", "1e3x2e3",
                            "390 x 844", ""}) {
        EXPECT_FALSE(CommandLine::parse({"--window-size", bad}, error)) << bad;
        EXPECT_EQ(error.rfind("--window-size expects WIDTHxHEIGHT", 0), 0u) << error;
    }
    // A window size in a headless run is accepted but does nothing, so it earns a warning and not
    // an error.
    auto idle = CommandLine::parse({"--headless", "--window-size", "390x844"}, error);
    ASSERT_TRUE(idle) << error;
    ASSERT_EQ(idle->warnings.size(), 1u);
    EXPECT_NE(idle->warnings[0].find("--window-size"), std::string::npos);
}

TEST(CommandLine, HelpLevelsOfAtLeastOneAndWarningsForIdleOptions) {
    std::string error;
    for (const char* h : {"--help", "-h"}) {
        // `--bogus` would be refused by itself; here it follows the help option and must not turn
        // the request into an error.
        auto cl = CommandLine::parse({"--headless", h, "--bogus"}, error);
        ASSERT_TRUE(cl) << h << ": help wins over what follows";
        EXPECT_TRUE(cl->help);
    }
    for (const char* n : {"0", "-1"}) {
        EXPECT_FALSE(CommandLine::parse({"--levels", n}, error)) << n;
        EXPECT_EQ(error.rfind("--levels", 0), 0u) << error;
    }
    auto one = CommandLine::parse({"--levels", "1"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_TRUE(one->warnings.empty());

    // The warnings come in a fixed order, not that of the arguments: `--fixed-step` is typed first
    // but reported second. The size is asserted first so that indexing stays in range.
    auto idle = CommandLine::parse({"--headless", "--fixed-step", "--screenshot", "a.png", "--at-frame", "3"}, error);
    ASSERT_TRUE(idle) << error;
    ASSERT_EQ(idle->warnings.size(), 2u);
    EXPECT_NE(idle->warnings[0].find("--screenshot"), std::string::npos);
    EXPECT_NE(idle->warnings[1].find("--fixed-step"), std::string::npos);
    auto unplayed = CommandLine::parse({"--headless", "--player-model", "person"}, error);
    ASSERT_TRUE(unplayed) << error;
    ASSERT_EQ(unplayed->warnings.size(), 1u);
    EXPECT_NE(unplayed->warnings[0].find("without --autoplay"), std::string::npos);
    // The same options as in the idle case but without `--headless`, so neither is reported.
    auto windowed = CommandLine::parse({"--fixed-step", "--screenshot", "a.png", "--at-frame", "3"}, error);
    ASSERT_TRUE(windowed);
    EXPECT_TRUE(windowed->warnings.empty()) << "both do something in a window";
}

}  // namespace
