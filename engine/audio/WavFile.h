#pragma once
// The sound files the game ships: RIFF WAVE with 16-bit (or 8-bit) PCM, mono or stereo. Only the
// header is read here, to know the clip's length and to refuse a damaged file before the mixer
// sees it; the mixer decodes the samples itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WavInfo {
    int sampleRate = 0;  ///< frames a second
    int channels = 0;    ///< 1 or 2
    int bitsPerSample = 0;
    uint32_t dataBytes = 0;
    double seconds() const {
        const int sampleBytes = bitsPerSample / 8;  // whole bytes: 8, 16 or 32 bits
        const double frameBytes = static_cast<double>(channels) * sampleBytes;
        return sampleRate > 0 && frameBytes > 0 ? dataBytes / frameBytes / sampleRate : 0.0;
    }
};

/// The header of a WAV file held in `bytes`; nothing, with the reason in `why`, when it is not a
/// PCM WAV file the audio unit can play (a data chunk cut short counts as damaged).
std::optional<WavInfo> parseWav(std::string_view bytes, std::string& why);

}  // namespace engine
