#pragma once
// Textures by resource path: "Skins/Snake01" is read once from
// Resources::root() + "/Skins/Snake01.png" and kept until clear(). A path that does not load
// is remembered as missing (one info line, never retried), and its users get the white 1x1
// texture. Internal to engine/render; main thread, with the renderer's context current.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class TextureCache {
public:
    struct Texture {
        unsigned id = 0;  ///< GL name; the white texture when missing
        int width = 1, height = 1;
        bool missing = false;
    };

    /// Creates the white texture. Needs a current context.
    void init();
    /// Deletes every texture (before the context goes).
    void clear();

    /// The texture of a resource path; an empty path gives the white texture.
    const Texture& get(std::string_view path);
    unsigned white() const { return m_white.id; }

    /// A new mipmapped, repeating RGBA texture of `w` x `h` pixels; its GL name. Models' own
    /// images are uploaded through this too.
    static unsigned upload(const unsigned char* rgba, int w, int h);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Texture, Hash, std::equal_to<>> m_byPath;
    Texture m_white;
};

}  // namespace engine
