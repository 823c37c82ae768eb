/*
 * Runs the WAV header parser over sound files built in memory, one per table row. A good file must
 * give its length in seconds, and a bad one must give no result and a reason holding the expected
 * words.
 */
#include <gtest/gtest.h>

#include "engine/audio/WavFile.h"
#include "support/WavBytes.h"

namespace {

struct WavCase {
    const char* name;
    std::string bytes;
    double seconds;      ///< < 0: refused
    const char* reason;  ///< a part of the refusal
};

std::string WithChunkBeforeFormat() {
    // An odd-sized chunk before "fmt ": padded to an even size, as RIFF says.
    std::string w = testwav::Make(22050, 1, 16, 0.1);
    std::string list = "LIST";
    // The chunk size 3, low byte first. The explicit length 4 is needed because the string would
    // otherwise end at the first zero byte.
    list += std::string("\x03\x00\x00\x00", 4);
    list += "abc";
    list += '\0';
    // Offset 12 is just after "RIFF", the size and "WAVE", where the first chunk begins. The 12
    // bytes put in push "fmt " to offset 24, so a parser with fixed offsets, or one that skips 3
    // bytes and not 4, misses it.
    w.insert(12, list);
    return w;
}

class WavHeader : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavHeader, GivesTheLengthOrTheReason) {
    const WavCase& c = GetParam();
    std::string why;
    auto info = engine::parseWav(c.bytes, why);
    if (c.seconds < 0) {
        EXPECT_FALSE(info);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        return;
    }
    ASSERT_TRUE(info) << why;
    // The tolerance leaves room for a whole number of samples: 0.25 s at 22050 Hz is 5512.5
    // samples, and half a sample is about 0.00002 s.
    EXPECT_NEAR(info->seconds(), c.seconds, 1e-4);
}

// The "noData" row keeps 36 bytes, the 12 of the RIFF header and the 24 of the format chunk, so
// the file ends where its data chunk would begin.
INSTANTIATE_TEST_SUITE_P(
    Files, WavHeader,
    ::testing::Values(WavCase{"mono16", testwav::Make(22050, 1, 16, 0.25), 0.25, ""},
                      WavCase{"stereo16", testwav::Make(44100, 2, 16, 0.5), 0.5, ""},
                      WavCase{"mono8", testwav::Make(8000, 1, 8, 1.0), 1.0, ""},
                      WavCase{"oddChunkFirst", WithChunkBeforeFormat(), 0.1, ""},
                      WavCase{"notRiff", std::string("OggS and then some bytes"), -1, "RIFF"},
                      WavCase{"float", testwav::Make(22050, 1, 16, 0.1, 3), -1, "not PCM"},
                      WavCase{"cutShort", testwav::Make(22050, 1, 16, 0.1, 1, 1 << 20), -1, "cut short"},
                      WavCase{"noData", testwav::Make(22050, 1, 16, 0.1).substr(0, 36), -1, "no sound data"},
                      WavCase{"24bit", testwav::Make(22050, 1, 24, 0.1), -1, "unsupported"},
                      WavCase{"empty", std::string(), -1, "RIFF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
