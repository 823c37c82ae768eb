// The game in a window without a screen (SDL's offscreen driver on Mesa): screenshots of
// level 3 at the start screen, with its side choice and in play, and of level 1's win screen,
// checked for what a player must see. The pictures
// stay in build/test-artefacts/ for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    engine::Image8 Shot(const std::string& name, const std::string& extra) {
        fs::path png = m_art / (name + ".png");
        fs::remove(png);
        scenario::RunResult r =
            scenario::Exec("--fixed-step --seed 5 --data-dir " + scenario::Quote((m_dir / "data").string()) +
                           " --screenshot " + scenario::Quote(png.string()) + " " + extra);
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

TEST_F(ScreensTest, InPlayTheCharactersAndFurnitureShowInTheirColours) {
    engine::Image8 img = Shot("level3-play", "--autoplay --at-frame 120");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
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

TEST_F(ScreensTest, TheWinScreenOffersTheVideoAndThenNextAndReplay) {
    ASSERT_EQ(scenario::Exec("prefs set Level 1 --data-dir " + scenario::Quote((m_dir / "data").string())).code, 0);
    // Level 1 is won in about six seconds; the panel follows 2.2 s later, its buttons 3 s after.
    engine::Image8 img = Shot("level1-win", "--autoplay --frames 700 --at-frame 690");
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
    ASSERT_GT(img.width, 0);
    double video = Share(img, 0.25, 0.77, 0.75, 0.83, {245, 155, 50}, 50);
    double next = Share(img, 0.6, 0.89, 0.88, 0.94, {80, 190, 80}, 60);
    double replay = Share(img, 0.12, 0.89, 0.4, 0.94, {140, 160, 200}, 50);
    EXPECT_GT(video, 0.3) << video;
    EXPECT_GT(next, 0.3) << next;
    EXPECT_GT(replay, 0.3) << replay;
}

}  // namespace
