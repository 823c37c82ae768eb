// The clips the build synthesises (tools/clipgen.cpp into Resources/Audios/): short, clean
// bites that start at once, soft loops without a seam, and effects that stay under the bites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"

namespace {

// Read hands this back with samples empty when the file is absent or does not parse, so a test has
// to check samples before it calls front() or back(). The info then holds its default values.
struct Clip {
    engine::WavInfo info;
    std::vector<double> samples;  ///< -1..1, mono
};

Clip Read(const std::string& name) {
    Clip c;
    auto bytes = engine::readFileText(std::string(SH_BIN_DIR) + "/Resources/Audios/" + name + ".wav");
    if (!bytes) {
        // ADD_FAILURE marks the test as failed without leaving the function. The ASSERT macros
        // return void, so they cannot be used in a function that returns a Clip.
        ADD_FAILURE() << name << ".wav was not built";
        return c;
    }
    std::string why;
    auto info = engine::parseWav(*bytes, why);
    if (!info) {
        ADD_FAILURE() << name << ": " << why;
        return c;
    }
    c.info = *info;
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->bitsPerSample, 16);
    // The start is counted back from the end of the file, which relies on the sample data being
    // the last thing in it: 1044 bytes with 1000 of data start at 44. Anything after the data
    // would shift the start into the wrong place.
    const size_t start = bytes->size() - info->dataBytes;
    for (size_t i = start; i + 1 < bytes->size(); i += 2) {
        // Samples are little-endian. Both bytes pass through unsigned char, or a low byte of 0x80
        // or more would be sign-extended over the high one. The cast to int16_t then restores the
        // sign: bytes 00 80 give 32768, which becomes -32768 and so -1.0.
        const auto v = static_cast<int16_t>(static_cast<unsigned char>((*bytes)[i]) |
                                            static_cast<unsigned char>((*bytes)[i + 1]) << 8);
        c.samples.push_back(v / 32768.0);
    }
    return c;
}

// The largest distance from zero on either side; an empty clip gives 0.
double Peak(const std::vector<double>& s) {
    double p = 0;
    for (double v : s) p = std::max(p, std::fabs(v));
    return p;
}

class BiteClip : public ::testing::TestWithParam<const char*> {};

TEST_P(BiteClip, IsShortLoudEnoughUnclippedAndStartsAndEndsAtRest) {
    Clip c = Read(GetParam());
    ASSERT_FALSE(c.samples.empty());
    EXPECT_GT(c.info.seconds(), 0.1);
    EXPECT_LT(c.info.seconds(), 0.5);
    const double peak = Peak(c.samples);
    EXPECT_GT(peak, 0.3) << "too quiet to hear over the game";
    EXPECT_LT(peak, 0.9) << "no headroom: it would clip when two play at once";
    EXPECT_LT(std::fabs(c.samples.front()), 0.01) << "a click at the start";
    EXPECT_LT(std::fabs(c.samples.back()), 0.01) << "a click at the end";
    // A bite hits at once: the loudest moment is in the first 40 ms.
    const auto loudest = std::max_element(c.samples.begin(), c.samples.end(),
                                          [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    // The index becomes a double before the division, which turns it into seconds. At 44100
    // samples a second the limit of 0.04 falls at sample 1764.
    EXPECT_LT(static_cast<double>(loudest - c.samples.begin()) / c.info.sampleRate, 0.04);
}

INSTANTIATE_TEST_SUITE_P(Eat, BiteClip, ::testing::Values("eat1", "eat2"));

TEST(ClipGen, TheTwoBitesDiffer) {
    Clip a = Read("eat1"), b = Read("eat2");
    ASSERT_FALSE(a.samples.empty());
    ASSERT_FALSE(b.samples.empty());
    // Different lengths are enough to prove that the clips differ, so the samples themselves are
    // not compared.
    EXPECT_NE(a.samples.size(), b.samples.size());
}

class MusicClip : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicClip, IsASoftLoopWithoutASeam) {
    Clip m = Read(GetParam());
    ASSERT_GT(m.samples.size(), 2u);
    EXPECT_GT(m.info.seconds(), 4.0);
    EXPECT_LT(Peak(m.samples), 0.5);
    EXPECT_GT(Peak(m.samples), 0.1);
    // Heard end to start, the jump at the seam is no bigger than the steps inside the clip.
    double biggest = 0;
    for (size_t i = 1; i < m.samples.size(); ++i)
        biggest = std::max(biggest, std::fabs(m.samples[i] - m.samples[i - 1]));
    // A looping player steps from the last sample straight to the first. If the largest step
    // inside the clip is 0.02, the seam may jump by 0.01 at most.
    EXPECT_LE(std::fabs(m.samples.front() - m.samples.back()), biggest * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Loops, MusicClip, ::testing::Values("music", "music_play"));

TEST(ClipGen, ThePlayLoopIsSofterThanTheMenusOne) {
    EXPECT_LT(Peak(Read("music_play").samples), Peak(Read("music").samples));
}

struct EffectCase {
    const char* name;
    // An exclusive limit: a clip of exactly this length fails.
    double longest;  ///< seconds
};

class EffectClip : public ::testing::TestWithParam<EffectCase> {};

// Heard over the music and beside the bites: short, audible, never louder than a bite, and
// silent at both ends.
TEST_P(EffectClip, IsShortUnderTheBitesAndStartsAndEndsAtRest) {
    const Clip c = Read(GetParam().name);
    ASSERT_FALSE(c.samples.empty());
    EXPECT_LT(c.info.seconds(), GetParam().longest);
    // The first bite is the yardstick for loudness. The margin of 1e-3 added to it below lets an
    // effect made to the same peak pass despite rounding, as one 16-bit step is about 0.00003.
    const double peak = Peak(c.samples), bite = Peak(Read("eat1").samples);
    EXPECT_GT(peak, 0.25) << "too quiet to hear over the music";
    EXPECT_LE(peak, bite + 1e-3) << "louder than a bite";
    EXPECT_GT(peak, 1.5 * Peak(Read("music_play").samples)) << "lost in the match's music";
    EXPECT_LT(std::fabs(c.samples.front()), 0.01) << "a click at the start";
    EXPECT_LT(std::fabs(c.samples.back()), 0.01) << "a click at the end";
}

// The last argument names each test after its clip instead of by index, so clip names must be
// unique and made of characters that a test name allows.
INSTANTIATE_TEST_SUITE_P(Effects, EffectClip,
                         ::testing::Values(EffectCase{"tap", 0.1}, EffectCase{"tick", 0.15}, EffectCase{"flip", 0.6},
                                           EffectCase{"pickup", 0.4}, EffectCase{"coin", 0.5}, EffectCase{"alarm", 0.8},
                                           EffectCase{"win", 1.8}, EffectCase{"lose", 1.8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
