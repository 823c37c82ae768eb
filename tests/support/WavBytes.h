#pragma once
// WAV files made in memory for the audio tests: a quiet tone of a given layout and length.
#include <cmath>
#include <cstdint>
#include <string>

namespace testwav {

inline void Put(std::string& w, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

/// A PCM WAV file: `format` 1 is PCM; `dataBytes` overrides the data chunk's declared size
/// (a damaged file) when not negative.
inline std::string Make(int rate, int channels, int bits, double seconds, int format = 1, long dataBytes = -1) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t frameBytes = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t data = frames * frameBytes;
    std::string w(44 + data, '\0');
    w.replace(0, 4, "RIFF");
    Put(w, 4, 36 + data, 4);
    w.replace(8, 8, "WAVEfmt ");
    Put(w, 16, 16, 4);
    Put(w, 20, static_cast<uint32_t>(format), 2);
    Put(w, 22, static_cast<uint32_t>(channels), 2);
    Put(w, 24, static_cast<uint32_t>(rate), 4);
    Put(w, 28, static_cast<uint32_t>(rate) * frameBytes, 4);
    Put(w, 32, frameBytes, 2);
    Put(w, 34, static_cast<uint32_t>(bits), 2);
    w.replace(36, 4, "data");
    Put(w, 40, dataBytes >= 0 ? static_cast<uint32_t>(dataBytes) : data, 4);
    for (uint32_t f = 0; f < frames && bits == 16; ++f) {
        const auto v = static_cast<int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * f / rate));
        for (int c = 0; c < channels; ++c)
            Put(w, 44 + f * frameBytes + static_cast<uint32_t>(c) * 2, static_cast<uint16_t>(v), 2);
    }
    return w;
}

}  // namespace testwav
