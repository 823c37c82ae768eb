/*
 * Keeps one process-wide table of layer names and translates between names and numbers. The
 * lookups and setName all go through names(), which fills in the built-in entries on its first
 * use.
 */
#include "engine/scene/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::names() {
    // The engine's built-in layers; the rest are the game's and content's.
    static std::array<std::string, kCount> n = [] {
        std::array<std::string, kCount> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

// Unnamed slots are skipped, so an empty name gives -1 and not the first unnamed slot. A name held
// by two layers gives the lower number.
int Layers::nameToLayer(std::string_view name) {
    auto& n = names();
    for (int i = 0; i < kCount; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::layerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return names()[static_cast<size_t>(layer)];
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
