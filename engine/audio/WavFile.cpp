/*
 * Walks the chunks of a RIFF WAVE file in memory to learn its format and the size of its sound
 * data, without decoding a sample. The format chunk has to come before the data chunk, because the
 * walk ends at the first data chunk, whatever the outcome.
 */
#include "engine/audio/WavFile.h"

namespace engine {
namespace {
// Builds the value from the highest byte down, so the bytes 44 AC 00 00 give 0xAC44 = 44100 on a
// machine of either byte order. The caller must have checked that four bytes lie at `at`.
uint32_t u32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t u16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

std::optional<WavInfo> parseWav(std::string_view b, std::string& why) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false;
    // Chunks follow one another, each padded to an even size.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        const uint32_t size = u32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) break;
            if (u16(b, body) != 1) {
                why = "not PCM (format " + std::to_string(u16(b, body)) + ")";
                return std::nullopt;
            }
            info.channels = u16(b, body + 2);
            info.sampleRate = static_cast<int>(u32(b, body + 4));
            info.bitsPerSample = u16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) break;
            if (body + size > b.size()) {
                why = "the sound data is cut short";
                return std::nullopt;
            }
            info.dataBytes = size;
            if (info.channels < 1 || info.channels > 2 || (info.bitsPerSample != 8 && info.bitsPerSample != 16) ||
                info.sampleRate < 4000 || info.sampleRate > 192000) {
                why = "unsupported PCM layout (" + std::to_string(info.channels) + " channels, " +
                      std::to_string(info.bitsPerSample) + " bits, " + std::to_string(info.sampleRate) + " Hz)";
                return std::nullopt;
            }
            return info;
        }
        // The subtraction cannot wrap: the loop condition keeps body within b.size().
        if (size > b.size() - body) break;
        // An odd size skips one pad byte: a 5-byte chunk at 12 has its body at 20, and the next
        // chunk starts at 26.
        at = body + size + (size & 1u);
    }
    why = haveFormat ? "no sound data" : "no format chunk";
    return std::nullopt;
}

}  // namespace engine
