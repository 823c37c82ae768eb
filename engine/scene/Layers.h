#pragma once
// The 32 object layers and their names. Physics queries and masks use them; content names a
// layer by number or by name ("Ground").
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    /// The layer of a name, or -1.
    static int nameToLayer(std::string_view name);
    /// The name of a layer, "" when unnamed or out of range.
    static std::string_view layerToName(int layer);
    /// A mask of the named layers (unknown names add nothing).
    template <class... Names>
    static uint32_t mask(Names... names) {
        uint32_t m = 0;
        ((m |= bitOf(nameToLayer(names))), ...);
        return m;
    }
    static uint32_t bitOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    /// Names a layer (the game's own layers are named at start-up).
    static void setName(int layer, std::string name);

private:
    static std::array<std::string, kCount>& names();
};

}  // namespace engine
