// The portable float text (the browser build's) must give what the desktop's library gives:
// saved values, log lines and the event log are compared byte for byte across the two builds.
#include "engine/math/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference text: to_chars without a format or precision gives the shortest text that reads
// back as the same value. It writes no terminating zero, so the string is built from the end
// pointer. 64 bytes is ample; a double needs at most 24 characters, as in
// -2.2250738585072014e-308.
template <class T>
std::string Library(T v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

template <class T>
std::string Portable(T v) {
    char buf[64];
    char* end = engine::floattext::writeShortestPortable(buf, buf + sizeof buf, v);
    return end ? std::string(buf, end) : std::string("<none>");
}

// Copies the bytes, since reading them through a cast pointer would be undefined. T is named by
// the caller and Bits is deduced; Bits must be at least as large as T, or the copy would read past
// it.
template <class T, class Bits>
T FromBits(Bits b) {
    T v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

TEST(FloatText, WritesWhatTheLibraryWritesForTheValuesTheGameUses) {
    // Mixes ordinary values with the edges: negative zero, the smallest subnormal, the smallest
    // normal and the largest double, and the powers of ten where the text changes to an exponent.
    // 9007199254740993 is 2^53 + 1, which no double holds, so it is stored as 9007199254740992.
    const double doubles[] = {0.0,
                              -0.0,
                              0.7,
                              0.1 + 0.2,
                              1.0,
                              100.0,
                              123456.0,
                              1e6,
                              1e15,
                              1e16,
                              1e17,
                              1e20,
                              1e21,
                              1e22,
                              1e23,
                              12300000.0,
                              1.5e-5,
                              0.0001,
                              0.001,
                              1e-7,
                              5e-324,
                              2.2250738585072014e-308,
                              1.7976931348623157e308,
                              9007199254740993.0,
                              3.14159,
                              -2.5,
                              1.0 / 3.0,
                              2.0 / 3.0,
                              60.0,
                              1.0 / 60.0,
                              0.016666666666666666,
                              4294967296.0,
                              1234567890123.0};
    for (double d : doubles) {
        EXPECT_EQ(Portable(d), Library(d)) << "double " << Library(d);
        // The same number needs fewer digits as a float: 0.1 + 0.2 is 0.30000000000000004 as a
        // double and 0.3 as a float.
        const float f = static_cast<float>(d);
        EXPECT_EQ(Portable(f), Library(f)) << "float " << Library(f);
    }
    const float floats[] = {0.7f,           0.3f,  1.2f,           2.2f,        0.25f,       50.0f,  1e10f,
                            1.1e10f,        3e10f, 1.23456789e12f, 16777216.0f, 16777217.0f, 1e-45f, 1.17549435e-38f,
                            3.40282347e38f, -0.1f};
    for (float f : floats) EXPECT_EQ(Portable(f), Library(f)) << "float " << Library(f);
    // Compared as text, so NaN can be checked too, though it is not equal to itself as a number.
    EXPECT_EQ(Portable(std::numeric_limits<double>::infinity()), Library(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(Portable(-std::numeric_limits<float>::infinity()), Library(-std::numeric_limits<float>::infinity()));
    EXPECT_EQ(Portable(std::numeric_limits<float>::quiet_NaN()), Library(std::numeric_limits<float>::quiet_NaN()));
}

TEST(FloatText, WritesWhatTheLibraryWritesForRandomBitPatterns) {
    // A fixed seed makes a failing pattern come back on the next run. The loop ends after ten
    // differences to keep a broken writer's output short.
    std::mt19937_64 gen(20270105);
    int shown = 0;
    for (int i = 0; i < 20000 && shown < 10; ++i) {
        const uint64_t bits = gen();
        const double d = FromBits<double>(bits);
        const float f = FromBits<float>(static_cast<uint32_t>(bits >> 11));
        // Values of everyday size too, not only the whole exponent range.
        const double everyday = std::ldexp(static_cast<double>(bits >> 11), -60) * ((bits & 1) ? 1 : -1);
        // `everyday` is a 53-bit whole number times 2^-60, so its size stays below 2^-7, about
        // 0.0078. Its sign comes from bit 0, which the shift by 11 has dropped from the digits.
        if (Portable(d) != Library(d) || Portable(f) != Library(f) || Portable(everyday) != Library(everyday) ||
            Portable(static_cast<float>(everyday)) != Library(static_cast<float>(everyday))) {
            ADD_FAILURE() << "differs: " << Library(d) << " / " << Library(f) << " / " << Library(everyday);
            ++shown;
        }
    }
}

TEST(FloatText, ReadsWhatTheLibraryReads) {
    // Whole numbers, prefixes, the forms from_chars refuses (a '+', spaces, hexadecimal, no
    // digits), names of the infinities and NaN, and values past the type's range.
    const char* texts[] = {"0.7",     "1",     "-2.5",         "1e3",    "1E-3",   "1e",
                           "1e+",     ".5",    "5.",           ".",      "-",      "",
                           "+1",      " 1",    "1 ",           "0x10",   "inf",    "-Infinity",
                           "infinit", "nan",   "nan(123)",     "NaN(",   "1.5abc", "1e999",
                           "-1e999",  "00012", "3.4028235e38", "3.5e38", "1e-50",  "123456789012345678901234567890"};
    for (const char* text : texts) {
        const char* last = text + std::strlen(text);
        for (int kind = 0; kind < 2; ++kind) {
            // from_chars leaves the value untouched on failure, so -7 marks a result that was not
            // written.
            double libD = -7, portD = -7;
            float libF = -7, portF = -7;
            const char* libEnd = nullptr;
            const char* portEnd = nullptr;
            if (kind == 0) {
                auto res = std::from_chars(text, last, libD);
                // Any error, bad form or out of range, becomes null, which is how the portable
                // reader reports a refusal.
                libEnd = res.ec == std::errc() ? res.ptr : nullptr;
                portEnd = engine::floattext::readFloatPortable(text, last, portD);
            } else {
                auto res = std::from_chars(text, last, libF);
                libEnd = res.ec == std::errc() ? res.ptr : nullptr;
                portEnd = engine::floattext::readFloatPortable(text, last, portF);
                // Widening a float to double is exact, so one set of checks below serves both
                // kinds.
                libD = libF, portD = portF;
            }
            // An underflow is the one place the libraries may differ in what they call an error.
            if (std::string(text) == "1e-50" && kind == 1) continue;
            // Compares how many characters were read, with -1 for a refusal: "1.5abc" gives 3, and
            // "1e" gives 1 because an exponent without digits is not part of the number.
            EXPECT_EQ(portEnd ? portEnd - text : -1, libEnd ? libEnd - text : -1)
                << (kind ? "float " : "double ") << '"' << text << '"';
            if (libEnd && portEnd) {
                EXPECT_EQ(std::isnan(portD), std::isnan(libD)) << '"' << text << '"';
                if (!std::isnan(libD)) {
                    EXPECT_EQ(portD, libD) << '"' << text << '"';
                }
            }
        }
    }
}

TEST(FloatText, ShortTextReadsBackAsTheSameValue) {
    std::mt19937 gen(7);
    for (int i = 0; i < 2000; ++i) {
        const float f = FromBits<float>(static_cast<uint32_t>(gen()));
        // Random bits can form a NaN, which would fail the equality below even when read back
        // correctly.
        if (!std::isfinite(f)) continue;
        const std::string text = engine::shortestText(f);
        float back = 0;
        // The returned end must be the end of the text: stopping early would mean that the writer
        // produced something the reader does not fully accept.
        ASSERT_EQ(engine::readFloat(text.data(), text.data() + text.size(), back), text.data() + text.size()) << text;
        EXPECT_EQ(back, f) << text;
    }
}

}  // namespace
