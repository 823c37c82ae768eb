/*
 * Keeps named colours and texture paths in two lists searched from the front by exact name. The
 * setters overwrite a matching entry or append a new one, so a name occurs at most once in its
 * list.
 */
#include "engine/render/Material.h"

namespace engine {

Color Material::getColor(std::string_view name) const {
    for (auto& [n, c] : m_colors)
        if (n == name) return c;
    // An absent name gives a default-built Color; hasColor tells that apart from a stored one.
    return {};
}

bool Material::hasColor(std::string_view name) const {
    for (auto& [n, c] : m_colors)
        if (n == name) return true;
    return false;
}

void Material::setColor(std::string_view name, const Color& c) {
    for (auto& [n, v] : m_colors)
        if (n == name) {
            v = c;
            return;
        }
    m_colors.emplace_back(std::string(name), c);
}

std::string_view Material::getTexture(std::string_view name) const {
    for (auto& [n, t] : m_textures)
        if (n == name) return t;
    return {};
}

void Material::setTexture(std::string_view name, std::string path) {
    for (auto& [n, t] : m_textures)
        if (n == name) {
            t = std::move(path);
            return;
        }
    m_textures.emplace_back(std::string(name), std::move(path));
}

}  // namespace engine
