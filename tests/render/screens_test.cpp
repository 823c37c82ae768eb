// The game in a window without a screen (SDL's offscreen driver on Mesa): screenshots of
// level 3 at the start screen, with its side choice and in play on either side, in Chinese,
// with the settings panel and the debug canvas open, and of level 1's win screen, checked for
// what a player must see: the room and the HUD, a child's face, a snake's one body, the goal
// hint gone once the player moves, the win screen's close-up in its own place. The pictures
// stay in build/test-artefacts/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Png.h"
#include "scenario/RunBinary.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("sh-screens-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        m_art = fs::path(SH_BIN_DIR) / ".." / "test-artefacts";
        fs::create_directories(m_art);
        ASSERT_EQ(scenario::Exec("prefs set Level 3 --data-dir " + scenario::Quote((m_dir / "data").string())).code, 0);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    /// Runs the windowed game offscreen and reads its screenshot; skips where no GL context exists.
    engine::Image8 Shot(const std::string& name, const std::string& extra, int seed = 5) {
        fs::path png = m_art / (name + ".png");
        fs::remove(png);
        scenario::RunResult r = scenario::Exec("--fixed-step --seed " + std::to_string(seed) + " --data-dir " +
                                               scenario::Quote((m_dir / "data").string()) + " --screenshot " +
                                               scenario::Quote(png.string()) + " " + extra);
        engine::Image8 img;
        if (r.code == 5) {
            m_skip = "no GL context here: " + r.err;
            return img;
        }
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(engine::readPng(png.string(), img)) << png;
        return img;
    }
    /// Share of the pixels in the box (fractions of the picture) close to a colour.
    static double Share(const engine::Image8& img, double x0, double y0, double x1, double y1, Rgb c, int tol) {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
                unsigned char p[4];
                img.at(x, y, p);
                ++all;
                if (std::abs(p[0] - c.r) <= tol && std::abs(p[1] - c.g) <= tol && std::abs(p[2] - c.b) <= tol) ++hits;
            }
        return all ? static_cast<double>(hits) / all : 0;
    }
    /// Whether any pixel in the box is near the colour.
    static bool Has(const engine::Image8& img, double x0, double y0, double x1, double y1, Rgb c, int tol) {
        return Share(img, x0, y0, x1, y1, c, tol) > 0;
    }
    /// Pixels of the box for which `test(r, g, b)` holds, as (x, y) pairs.
    template <class Test>
    static std::vector<std::pair<int, int>> Where(const engine::Image8& img, double x0, double y0, double x1, double y1,
                                                  Test test) {
        std::vector<std::pair<int, int>> out;
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
                unsigned char p[4];
                img.at(x, y, p);
                if (test(p[0], p[1], p[2])) out.emplace_back(x, y);
            }
        return out;
    }
    /// A script file of timed inputs.
    std::string Script(const std::string& name, const std::string& steps) {
        const fs::path p = m_dir / (name + ".json");
        std::ofstream(p) << steps;
        return scenario::Quote(p.string());
    }

    /// An input script for the next shot.
    std::string Script(const std::string& json) {
        fs::path p = m_dir / "script.json";
        std::ofstream(p) << json;
        return " --script " + scenario::Quote(p.string());
    }
    void Pref(const std::string& args) {
        ASSERT_EQ(
            scenario::Exec("prefs set " + args + " --data-dir " + scenario::Quote((m_dir / "data").string())).code, 0);
    }
    /// Share of the pixels in the box that differ between two shots of one size.
    static double Differs(const engine::Image8& a, const engine::Image8& b, double x0, double y0, double x1,
                          double y1) {
        int diff = 0, all = 0;
        for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
            for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
                unsigned char p[4], q[4];
                a.at(x, y, p);
                b.at(x, y, q);
                ++all;
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++diff;
            }
        return all ? static_cast<double>(diff) / all : 0;
    }

    fs::path m_dir, m_art;
    std::string m_skip;
};

TEST_F(ScreensTest, StartScreenShowsPlayCountdownCoinsAndTheRoom) {
    engine::Image8 img = Shot("level3-start", "--at-frame 10");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The Play button: green, in the lower part of the screen, with its white triangle.
    EXPECT_GT(Share(img, 0.25, 0.78, 0.75, 0.92, {80, 190, 80}, 60), 0.2);
    EXPECT_GT(Share(img, 0.45, 0.83, 0.55, 0.89, {255, 255, 255}, 12), 0.2);
    // The countdown bar: yellow-orange at the top.
    EXPECT_GT(Share(img, 0.32, 0.02, 0.68, 0.08, {250, 200, 50}, 60), 0.3);
    // The coin: gold, top left.
    EXPECT_TRUE(Has(img, 0.0, 0.0, 0.15, 0.08, {240, 190, 40}, 50));
    // The floor of the room fills much of the middle.
    EXPECT_GT(Share(img, 0.1, 0.3, 0.9, 0.6, {200, 190, 170}, 45), 0.2);
}

// The goal hint's bubble, its orange rim, in the upper band of the hints (under the countdown's
// warning).
constexpr Rgb kHintRim{249, 168, 37};

TEST_F(ScreensTest, InPlayTheCharactersAndFurnitureShowInTheirColoursAndTheHintIsGone) {
    engine::Image8 start = Shot("level3-hint", "--at-frame 10");
    engine::Image8 img = Shot("level3-play", "--autoplay --at-frame 200");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The start screen tells the goal; once the player's character has moved it is gone (on
    // level 5: level 3's tutorial puts its own bubble there before the player can move).
    ASSERT_EQ(scenario::Exec("prefs set Level 5 --data-dir " + scenario::Quote((m_dir / "data").string())).code, 0);
    engine::Image8 moved = Shot("level5-play", "--autoplay --at-frame 200");
    ASSERT_GT(moved.width, 0);
    EXPECT_GT(Share(start, 0.15, 0.27, 0.85, 0.37, kHintRim, 30), 0.02);
    EXPECT_LT(Share(moved, 0.15, 0.27, 0.85, 0.37, kHintRim, 30), 0.005);  // a coin may lie there
    // Play (its green button) is gone once the match runs.
    EXPECT_LT(Share(img, 0.25, 0.8, 0.75, 0.9, {80, 190, 80}, 30), 0.05);
    // The player's child in orange, a table in wood brown, a snake in green, somewhere in view.
    EXPECT_TRUE(Has(img, 0, 0.1, 1, 0.9, {240, 140, 50}, 40)) << "the child's orange shirt";
    EXPECT_TRUE(Has(img, 0, 0.1, 1, 0.9, {180, 125, 75}, 35)) << "a wooden table";
    EXPECT_TRUE(Has(img, 0, 0.1, 1, 0.9, {90, 200, 75}, 45)) << "a green snake";
}

TEST_F(ScreensTest, TheSideChoiceShowsTheChosenSkinOfEachSide) {
    engine::Image8 img = Shot("level3-side-choice", "--at-frame 20");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The child's icon on the left with the orange shirt of skin 0, the snake's on the right in
    // its green.
    double shirt = Share(img, 0.12, 0.55, 0.43, 0.64, {240, 140, 50}, 50);
    double snake = Share(img, 0.57, 0.46, 0.88, 0.64, {90, 200, 75}, 50);
    EXPECT_GT(shirt, 0.1) << shirt;
    EXPECT_GT(snake, 0.1) << snake;
}

TEST_F(ScreensTest, TheChildsFaceReadsFromTheFollowCamera) {
    // The child side, Play, a short step towards the camera: the child stands facing it.
    const std::string steps = Script("face", R"([{"frame": 15, "tap": "GamePanel/m_Btn_child"},
        {"frame": 25, "tap": "GamePanel/m_Btn_Play"}, {"frame": 40, "joystick": [0, -1], "for": 0.2}])");
    engine::Image8 img = Shot("level3-face", "--at-frame 80 --script " + steps);
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The skin of the face (warm: far more red than blue, unlike the floor's boards).
    const auto skin = Where(img, 0.1, 0.25, 0.9, 0.7,
                            [](int r, int g, int b) { return r > 170 && r - b > 60 && g > r * 0.68 && g < r * 0.9; });
    ASSERT_GT(skin.size(), 300u) << "the child's face and hands";
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    for (auto [x, y] : skin) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    const double fx0 = static_cast<double>(x0) / img.width, fx1 = static_cast<double>(x1 + 1) / img.width;
    const double fy0 = static_cast<double>(y0) / img.height, fy1 = static_cast<double>(y1 + 1) / img.height;
    // Eyes: near-black, neutral (the hair is brown); a mouth: red.
    const auto eyes = Where(img, fx0, fy0, fx1, fy1,
                            [](int r, int g, int b) { return r < 50 && g < 50 && b < 50 && std::abs(r - b) < 25; });
    const auto mouth = Where(img, fx0, fy0, fx1, fy1, [](int r, int g, int b) { return r > 140 && g < 90 && b < 100; });
    EXPECT_GE(eyes.size(), 12u) << "two dark eyes in the face";
    EXPECT_GE(mouth.size(), 3u) << "a red smile";
}

TEST_F(ScreensTest, TheSnakeIsOneBodyFromHeadToTail) {
    const std::string steps = Script("snake", R"([{"frame": 15, "tap": "GamePanel/m_Btn_snack"},
        {"frame": 25, "tap": "GamePanel/m_Btn_Play"}])");
    engine::Image8 img = Shot("level3-snake", "--at-frame 45 --script " + steps);
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The player's snake stands in the middle of the screen: its green, grouped into pieces that
    // touch (4-neighbours). One tube makes one piece, a chain of balls several.
    const double x0 = 0.3, y0 = 0.35, x1 = 0.7, y1 = 0.65;
    const auto green =
        Where(img, x0, y0, x1, y1, [](int r, int g, int b) { return g > 140 && g > r + 50 && g > b + 60; });
    ASSERT_GT(green.size(), 150u) << "a green snake in the middle";
    std::set<std::pair<int, int>> left(green.begin(), green.end());
    std::vector<size_t> pieces;
    while (!left.empty()) {
        std::vector<std::pair<int, int>> todo{*left.begin()};
        left.erase(left.begin());
        size_t n = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            ++n;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (auto it = left.find({x + dx, y + dy}); it != left.end()) {
                    todo.push_back(*it);
                    left.erase(it);
                }
        }
        pieces.push_back(n);
    }
    std::sort(pieces.rbegin(), pieces.rend());
    EXPECT_GT(static_cast<double>(pieces[0]) / green.size(), 0.9) << pieces.size() << " pieces";
}

TEST_F(ScreensTest, TheWinScreenOffersTheVideoAndThenNextAndReplayAroundTheCloseUp) {
    ASSERT_EQ(scenario::Exec("prefs set Level 1 --data-dir " + scenario::Quote((m_dir / "data").string())).code, 0);
    // Level 1 is won in under four seconds with this seed; the panel follows 2.2 s later, its
    // buttons 3 s after.
    engine::Image8 img = Shot("level1-win", "--autoplay --frames 700 --at-frame 690", 1);
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The buttons at the foot (the panel's widgets, fractions from the top).
    double video = Share(img, 0.25, 0.82, 0.75, 0.87, {245, 155, 50}, 50);
    double next = Share(img, 0.6, 0.915, 0.88, 0.96, {80, 190, 80}, 60);
    double replay = Share(img, 0.12, 0.915, 0.4, 0.96, {140, 160, 200}, 50);
    EXPECT_GT(video, 0.3) << video;
    EXPECT_GT(next, 0.3) << next;
    EXPECT_GT(replay, 0.3) << replay;
    // The winner's face and hands (warm skin, the panel's dimming on it) are in the close-up's
    // place, below the progress card and not on it (the dial's colours are as warm: that the
    // dial keeps its own place is checked from the widgets' rectangles).
    const auto skinTest = [](int r, int g, int b) { return r > 120 && r - b > 45 && g > r * 0.68 && g < r * 0.9; };
    const size_t inCloseUp = Where(img, 0.15, 0.255, 0.85, 0.605, skinTest).size();
    const size_t onCard = Where(img, 0.05, 0.135, 0.95, 0.245, skinTest).size();
    EXPECT_GT(inCloseUp, 200u) << "the winner in the close-up";
    EXPECT_LT(onCard, 20u) << "the card's own place";
}

TEST_F(ScreensTest, TheShopShowsTheChildTilesUnderTheChosenSkinsModel) {
    const std::string data = " --data-dir " + scenario::Quote((m_dir / "data").string());
    ASSERT_EQ(scenario::Exec("prefs set Level 4" + data).code, 0);
    fs::path script = m_dir / "shop.json";
    std::ofstream(script) << R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"}])";
    engine::Image8 img = Shot("shop", "--at-frame 80 --script " + scenario::Quote(script.string()));
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The selected tab is orange, the chosen first tile golden with its green check mark, the
    // locked ones slate grey, and the orange shirt of the child starter stands above the shelf.
    double tab = Share(img, 0.1, 0.5, 0.42, 0.59, {250, 150, 40}, 50);
    double chosen = Share(img, 0.07, 0.63, 0.25, 0.75, {255, 225, 140}, 40);
    double locked = Share(img, 0.52, 0.63, 0.7, 0.75, {130, 150, 160}, 40);
    double shirt = Share(img, 0.35, 0.25, 0.65, 0.45, {240, 140, 50}, 50);
    EXPECT_GT(tab, 0.4) << tab;
    EXPECT_GT(chosen, 0.2) << chosen;
    EXPECT_GT(locked, 0.2) << locked;
    EXPECT_GT(shirt, 0.2) << shirt;  // the model's shirt, between its arms
    EXPECT_TRUE(Has(img, 0.18, 0.6, 0.28, 0.66, {60, 170, 60}, 50)) << "the check mark";
}

TEST_F(ScreensTest, TheShopsSnakeTabShowsTheWholeSnakeWhereAChildStands) {
    const std::string data = " --data-dir " + scenario::Quote((m_dir / "data").string());
    ASSERT_EQ(scenario::Exec("prefs set Level 4" + data).code, 0);
    fs::path script = m_dir / "shop.json";
    std::ofstream(script)
        << R"([{"frame": 20, "tap": "GamePanel/m_Btn_Skin"}, {"frame": 50, "tap": "SkinPanel/m_Btn_snack"}])";
    engine::Image8 img = Shot("shop-snake", "--at-frame 90 --script " + scenario::Quote(script.string()));
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The green starter snake from its head to its tail, above the shelf: as wide as a child is
    // tall, not a head alone.
    const auto green =
        Where(img, 0.0, 0.1, 1.0, 0.48, [](int r, int g, int b) { return g > 140 && g > r + 50 && g > b + 60; });
    ASSERT_GT(green.size(), 500u) << "a green snake above the shelf";
    int x0 = img.width, x1 = 0;
    for (auto [x, y] : green) x0 = std::min(x0, x), x1 = std::max(x1, x);
    EXPECT_GT(static_cast<double>(x1 - x0) / img.width, 0.5) << "from its head to its tail";
}

// A duel: the counters float over the two children, the HUD shows the duel's hint and the live
// snakes; at the end the podium stands in the sky with the winner on the golden first place.
TEST_F(ScreensTest, ADuelShowsItsCountersAndEndsOnThePodium) {
    const std::string data = " --data-dir " + scenario::Quote((m_dir / "data").string());
    ASSERT_EQ(scenario::Exec("prefs set Level 13" + data).code, 0);
    engine::Image8 play = Shot("duel-play", "--autoplay --at-frame 200");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(play.width, 0);
    // The live-snake counter top right, under the gear (its green snake).
    EXPECT_TRUE(Has(play, 0.8, 0.11, 0.89, 0.175, {90, 180, 90}, 40)) << "the counter's snake";
    // The duel's hint tells the goal before the first step (the start screen).
    ASSERT_EQ(scenario::Exec("prefs set Level 13" + data).code, 0);
    engine::Image8 start = Shot("duel-start", "--at-frame 10");
    ASSERT_GT(start.width, 0);
    // In one of the two bands of the hints, whichever covers none of the characters.
    EXPECT_GT(std::max(Share(start, 0.25, 0.29, 0.75, 0.35, {255, 255, 255}, 40),
                       Share(start, 0.25, 0.73, 0.75, 0.78, {255, 255, 255}, 40)),
              0.2)
        << "the duel's hint";
    // The counters' dark boxes over the children.
    EXPECT_GT(Share(play, 0.1, 0.2, 0.9, 0.35, {40, 30, 25}, 40), 0.01) << "a counter";
    ASSERT_EQ(scenario::Exec("prefs set Level 13" + data).code, 0);
    engine::Image8 end = Shot("duel-podium", "--autoplay --at-frame 1480");
    ASSERT_GT(end.width, 0);
    // The first place's golden top (its front is in the shade of the room's sun, behind it).
    EXPECT_GT(Share(end, 0.4, 0.55, 0.6, 0.58, {255, 210, 68}, 40), 0.5) << "the first place";
    EXPECT_GT(Share(end, 0.2, 0.05, 0.8, 0.2, {158, 204, 242}, 30), 0.8) << "the sky around the podium";
    EXPECT_TRUE(Has(end, 0.42, 0.23, 0.58, 0.3, {255, 230, 77}, 40)) << "the winner's score";
}

// The escape level: its hint over the frozen countdown at Play, an arrow towards the exit while
// it is out of sight, then, the exit reached, the closing shot of the snake out in the garden.
TEST_F(ScreensTest, TheEscapeLevelShowsItsHintTheWayToTheExitThenTheGarden) {
    const std::string data = " --data-dir " + scenario::Quote((m_dir / "data").string());
    ASSERT_EQ(scenario::Exec("prefs set Level -10" + data).code, 0);
    engine::Image8 hint = Shot("escape-hint", "--autoplay --at-frame 150");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(hint.width, 0);
    EXPECT_GT(std::max(Share(hint, 0.3, 0.29, 0.7, 0.34, {217, 77, 26}, 40),
                       Share(hint, 0.3, 0.73, 0.7, 0.78, {217, 77, 26}, 40)),
              0.05)
        << "the hint's orange words";
    EXPECT_LT(Share(hint, 0.3, 0.04, 0.4, 0.1, {249, 200, 40}, 40), 0.02) << "no sliver of the hidden countdown";
    EXPECT_LT(Share(hint, 0.3, 0.2, 0.7, 0.25, {217, 77, 26}, 40), 0.01) << "no warning of a frozen countdown";
    EXPECT_LT(Share(hint, 0.35, 0.04, 0.65, 0.09, {255, 255, 255}, 20), 0.02) << "no countdown digits";
    // Standing still after Play, the exit far to the right of the room is out of sight: the
    // arrow at the screen's edge points the way (the view looks across the room, its right on
    // the screen's left).
    fs::path still = m_dir / "still.json";
    std::ofstream(still) << R"([{"frame": 30, "tap": "GamePanel/m_Btn_Play"}])";
    engine::Image8 pointer = Shot("escape-pointer", "--at-frame 90 --script " + scenario::Quote(still.string()));
    ASSERT_GT(pointer.width, 0);
    EXPECT_GT(Share(pointer, 0.0, 0.2, 0.2, 0.76, {255, 176, 48}, 45), 0.01) << "the arrow at the left edge";
    EXPECT_LT(Share(pointer, 0.9, 0.2, 1.0, 0.76, {255, 176, 48}, 45), 0.005) << "and none at the right edge";
    engine::Image8 garden = Shot("escape-garden", "--autoplay --at-frame 370");
    ASSERT_GT(garden.width, 0);
    EXPECT_GT(Share(garden, 0, 0.7, 1, 1, {106, 174, 81}, 30), 0.7) << "the grass";
    EXPECT_GT(Share(garden, 0, 0, 1, 0.25, {158, 204, 242}, 30), 0.8) << "the sky";
    EXPECT_TRUE(Has(garden, 0.2, 0.5, 0.8, 0.7, {94, 211, 78}, 30)) << "the snake";
}

TEST_F(ScreensTest, TheStartScreenInChineseShowsItsWordsInChinese) {
    engine::Image8 english = Shot("level3-start-en", "--at-frame 10");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    Pref("Localization.language zh-cn");
    engine::Image8 chinese = Shot("level3-start-zh", "--at-frame 10");
    ASSERT_EQ(english.width, chinese.width);
    ASSERT_EQ(english.height, chinese.height);
    // The hint and the side names are other words; the room and the Play button are the same.
    EXPECT_GT(Differs(english, chinese, 0.2, 0.29, 0.8, 0.34), 0.03) << "the hint";
    EXPECT_GT(Differs(english, chinese, 0.15, 0.65, 0.4, 0.7), 0.02) << "the child's name";
    EXPECT_LT(Differs(english, chinese, 0.25, 0.8, 0.75, 0.9), 0.01) << "Play";
    EXPECT_LT(Differs(english, chinese, 0.0, 0.1, 0.15, 0.3), 0.01) << "the room";
}

TEST_F(ScreensTest, TheSettingsPanelShowsItsSwitchesOverTheDimmedStartScreen) {
    Pref("SoundVolume 0");
    engine::Image8 img =
        Shot("settings-panel", "--at-frame 30" + Script(R"([{"frame": 20, "tap": "GamePanel/m_Btn_Setting"}])"));
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The cream card in the middle, the red close button at its top right.
    EXPECT_GT(Share(img, 0.12, 0.45, 0.5, 0.55, {252, 247, 235}, 12), 0.3);
    EXPECT_TRUE(Has(img, 0.78, 0.28, 0.92, 0.35, {235, 89, 77}, 30));
    // Sound off: a grey switch; vibration on: a green one.
    EXPECT_GT(Share(img, 0.6, 0.39, 0.8, 0.43, {184, 184, 191}, 20), 0.2);
    EXPECT_GT(Share(img, 0.6, 0.46, 0.75, 0.49, {89, 204, 89}, 30), 0.2);
    // The Play button below is dimmed.
    EXPECT_LT(Share(img, 0.45, 0.83, 0.55, 0.89, {255, 255, 255}, 12), 0.02);
}

TEST_F(ScreensTest, TheDebugCanvasCoversTheScreenWithItsControlsInDebugMode) {
    Pref("IsDebug 1");
    engine::Image8 img =
        Shot("debug-canvas", "--at-frame 30" + Script(R"([{"frame": 20, "tap": "GamePanel/m_Btn_CoinImage"}])"));
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    // The dark screen, blue buttons, the red clear button, the white level box.
    EXPECT_GT(Share(img, 0.0, 0.28, 0.03, 0.98, {28, 30, 38}, 25), 0.5);
    EXPECT_GT(Share(img, 0.22, 0.12, 0.3, 0.16, {77, 128, 217}, 30), 0.5);
    EXPECT_GT(Share(img, 0.05, 0.36, 0.45, 0.4, {204, 77, 64}, 30), 0.5);
    EXPECT_GT(Share(img, 0.34, 0.12, 0.53, 0.16, {247, 247, 242}, 20), 0.3);
}

}  // namespace
