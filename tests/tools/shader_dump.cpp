// shader_dump DIR: writes every GLSL ES program the game links, as its driver is given it, into
// DIR/<name>.vert and DIR/<name>.frag, for scripts/check-shaders.sh and the reference compiler.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/render/ShaderSources.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout
            << "A test's helper: writes every shader program's GLSL ES source into DIR.\nusage: shader_dump DIR\n";
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: shader_dump DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    for (const auto& p : engine::shaders::programs()) {
        for (const auto& [suffix, body] : {std::pair{".vert", p.vertex}, std::pair{".frag", p.fragment}}) {
            std::ofstream out(dir + "/" + p.name + suffix);
            out << engine::shaders::glslSource(body, p.defines) << "\n";
            if (!out) {
                std::cerr << "shader_dump: cannot write " << dir << "/" << p.name << suffix << "\n";
                return 1;
            }
        }
    }
    return 0;
}
