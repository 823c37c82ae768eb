// The bundle reader, its scramble and the manifest: bytes from a content folder. The first byte
// says whether the rest is read as a stored (scrambled) bundle file or as a plain one.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/bundles/BundleFile.h"
#include "engine/bundles/Manifest.h"
#include "engine/bundles/Scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    const std::vector<uint8_t> original = bytes;
    if (data[0] & 1) {
        engine::scramble(bytes);
        std::vector<uint8_t> twice = bytes;
        engine::scramble(twice);
        if (twice != original) std::abort();  // the scramble is its own inverse
    }
    engine::BundleReadResult read = engine::readBundle(bytes);
    if (read.ok()) {
        // What was read writes back to the same bytes.
        if (engine::writeBundle(read.bundle->entries()) != bytes) std::abort();
    } else if (read.error.empty()) {
        std::abort();  // a refusal always says why
    }
    engine::ManifestReadResult manifest = engine::readManifest(bytes);
    if (!manifest.ok() && manifest.error.empty()) std::abort();
    return 0;
}
