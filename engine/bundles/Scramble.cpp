#include "engine/bundles/Scramble.h"

namespace engine {

void scramble(std::span<std::uint8_t> data) {
    const std::size_t size = data.size();
    std::size_t pos = 0;
    std::size_t stride = kFirstStride;
    while (pos < size) {
        data[pos] ^= kScrambleKey;
        // Compared as a remainder so that the step cannot wrap around on a huge span.
        if (stride >= size - pos) break;
        pos += stride;
        stride += kStrideGrowth;
    }
}

}  // namespace engine
