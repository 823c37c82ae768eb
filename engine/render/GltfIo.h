#pragma once
// glTF 2.0 binary files (.glb) to and from ModelAsset, through tinygltf. Internal to the engine
// (the model generator writes with it; ModelLibrary reads with it).
//
// glTF is right-handed with the front of a model facing +Z and its right side at -X; the
// engine is left-handed with right at +X. Reading mirrors X (positions, normals, joints,
// clips) and turns the triangles round, so a model exported facing +Z faces the engine's
// forward; writing does the reverse, so what is written reads back the same.
//
// Read: triangle-list primitives with POSITION (required), NORMAL, TEXCOORD_0, COLOR_0,
// JOINTS_0 and WEIGHTS_0 (float or normalised integer forms), morph targets with POSITION and
// NORMAL, the first skin, node placements (TRS or matrix), linear or step translation,
// rotation and scale channels, the base colour factor and texture of each material (the image
// kept encoded). Meshes that no skin moves are placed by their node at rest. Triangles and
// vertices are drawn in the order the file has them: the model generator orders them for the
// vertex cache (optimiseForDrawing) when it writes them, so a launch does not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ModelAsset.h"

namespace engine {

/// Reads a .glb held in memory. False with the reason in `why` (a file that is not glTF 2.0
/// binary, a broken accessor, too many joints for a skin...).
bool readGlb(const uint8_t* bytes, size_t size, ModelAsset& out, std::string& why);
/// Orders every mesh's triangles for the vertex cache and its vertices by first use
/// (meshoptimizer), dropping vertices no triangle uses; morph targets follow their vertices.
void optimiseForDrawing(ModelAsset& model);
/// Leaves out the triangles of every mesh whose loss moves its surface by at most `error` of the
/// mesh's size (meshoptimizer's simplifier: 0.01 is a hundredth; seams between vertices of
/// different colours, normals or texture places are kept). It looks at the shape only: colours
/// that vary inside a face (a wood grain) spread over the larger triangles. Returns the triangles
/// left out; the vertices no triangle uses any more go with optimiseForDrawing.
int simplifyForView(ModelAsset& model, float error);
/// Writes the model as a .glb into `out`. False with the reason in `why`.
bool writeGlb(const ModelAsset& model, std::vector<uint8_t>& out, std::string& why);

/// The most joints one skinned mesh may use: the vertex shader's joint array.
constexpr int kMaxSkinJoints = 32;

}  // namespace engine
