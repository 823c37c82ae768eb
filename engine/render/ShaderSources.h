#pragma once
// The GLSL ES 3.00 programs the renderer and the 2D batch link, as text: kept apart from the GL
// calls so that a desktop check (scripts/check-shaders.sh, with the reference compiler) sees
// exactly what a phone's driver is given. Needs no context.
#include <string>
#include <string_view>
#include <vector>

namespace engine::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
/// Models' vertices (with the scene fragment program and its variants).
extern const char* const kModelVertex;
/// Contact shadows on the floor.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The scene and model programs' variants: plain, textured, flat-shaded.
extern const char* const kSceneVariants[3];
/// The model program's floor patterns, painted per pixel over one quad: boards, tiles.
constexpr int kPatternCount = 2;
extern const char* const kPatternVariants[kPatternCount];
/// The pattern a MeshRenderer names ("boards", "tiles"), or -1 for none.
int patternIndex(std::string_view name);
extern const char* const kFillVertex;
extern const char* const kFillFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// What the driver compiles: the version line, the precisions, the defines, then the body.
std::string glslSource(std::string_view body, std::string_view defines);

struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* defines;
};
/// Every program the game links, each variant once.
const std::vector<Program>& programs();

}  // namespace engine::shaders
