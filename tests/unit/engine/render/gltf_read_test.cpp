// A model file is outside input too: its JSON chunk nested past the bound is refused before the
// glTF reader walks it, in one line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GltfIo.h"
#include "engine/render/ModelAsset.h"

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A binary glTF of one JSON chunk holding `json`, padded with spaces as the format asks.
std::vector<uint8_t> Glb(std::string json) {
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> out = {'g', 'l', 'T', 'F'};
    PutLittleEndian(out, 2);
    PutLittleEndian(out, static_cast<uint32_t>(12 + 8 + json.size()));
    PutLittleEndian(out, static_cast<uint32_t>(json.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

TEST(GltfRead, AJsonChunkNestedPastTheBoundIsRefused) {
    const std::string deep =
        "{\"asset\": {\"version\": \"2.0\"}, \"extras\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::vector<uint8_t> bytes = Glb(deep);
    engine::ModelAsset model;
    std::string why;
    EXPECT_FALSE(engine::readGlb(bytes.data(), bytes.size(), model, why));
    EXPECT_EQ(why.rfind("its JSON is nested deeper than 64 levels", 0), 0u) << why;
}

}  // namespace
