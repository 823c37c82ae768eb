#pragma once
// A material: named colour and texture properties ("_DiffuseColor", "_DiffuseTex", ...).
// Textures are named by resource path. Shared by the renderers that point at it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Material {
public:
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& c);
    bool hasColor(std::string_view name) const;
    /// The colour a renderer draws with: "_DiffuseColor", else "_MainColor".
    Color tint() const { return hasColor("_DiffuseColor") ? getColor("_DiffuseColor") : getColor("_MainColor"); }
    std::string_view getTexture(std::string_view name) const;
    void setTexture(std::string_view name, std::string path);

private:
    // A handful of properties each: linear lists beat maps here and set no nodes per frame.
    std::vector<std::pair<std::string, Color>> m_colors;
    std::vector<std::pair<std::string, std::string>> m_textures;
};

}  // namespace engine
