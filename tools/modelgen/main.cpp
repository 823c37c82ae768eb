// modelgen: builds the game's models and writes them as glTF 2.0 binary files (.glb) into a
// resource folder, the way spritegen draws the sprites: `modelgen OUT_DIR` writes
// OUT_DIR/Models/NAME.glb for every model (the rooms' floor and wall tiles among them).
// Exit 1 with a line on standard error when something cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Models.h"
#include "engine/render/GltfIo.h"

namespace {
/// How far a character's surface may move when its triangles are thinned (of its size).
constexpr float kCharacterSimplification = 0.005f;
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("Writes every model of the game as a glTF binary (.glb) into OUT_DIR.\n%s",
                    "usage: modelgen OUT_DIR\\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: modelgen OUT_DIR\n");
        return 1;
    }
    const std::filesystem::path out = argv[1];
    std::vector<modelgen::NamedModel> models;
    modelgen::buildChildren(models);
    modelgen::buildSnakes(models);
    modelgen::buildAnimals(models);
    modelgen::buildFurniture(models);
    modelgen::buildProps(models);
    modelgen::buildPickups(models);
    modelgen::buildGlass(models);
    modelgen::buildFixtures(models);
    modelgen::buildMarkers(models);
    modelgen::buildEffects(models);
    modelgen::buildRooms(models);
    for (modelgen::NamedModel& m : models) {
        // The characters (the models with a skin) are drawn about 100 to 300 pixels tall and twice
        // a frame (seen, then as the x-ray silhouette behind furniture): half a hundredth of their
        // size, a pixel or so on screen, is detail no one sees. The furniture keeps its triangles:
        // its wood grain and bevels lie in its vertices.
        if (!m.model.skin.joints.empty()) engine::simplifyForView(m.model, kCharacterSimplification);
        // Ordered here once, so that no launch orders them again.
        engine::optimiseForDrawing(m.model);
        std::vector<uint8_t> bytes;
        std::string why;
        if (!engine::writeGlb(m.model, bytes, why)) {
            std::fprintf(stderr, "modelgen: %s: %s\n", m.path.c_str(), why.c_str());
            return 1;
        }
        const std::filesystem::path file = out / (m.path + ".glb");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "modelgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
