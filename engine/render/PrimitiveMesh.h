#pragma once
// The procedural meshes behind MeshFilter's primitives, built once on the CPU and uploaded by
// the renderer. Each fills the unit cube [-0.5, 0.5]^3 (the renderer scales it by the filter's
// `size`); cylinder, capsule and cone stand along local +Y, the cone's tip at +0.5.
//
// The capsule keeps round caps whatever its proportions: each vertex carries `cap` (+1 upper
// half, -1 lower half, 0 elsewhere) and the vertex shader places it at
//   y = cap * (0.5 - q) + py * 2q,   q = radius / height (<= 0.5),
// so a stretched capsule grows its straight middle instead of squashing its caps. Every other
// primitive has cap = 0 and is drawn with q = 0.5 (y = py).
//
// Triangles are wound to face outwards for the content's left-handed space (counter-clockwise
// on screen from outside, the GL default front face).
#include <cstdint>
#include <vector>

#include "engine/render/MeshFilter.h"

namespace engine {

struct MeshVertex {
    float px, py, pz, cap;  ///< position in the unit cube; cap half for capsules (see above)
    float nx, ny, nz;       ///< unit outward normal
    float u, v;             ///< texture coordinates, v = 0 at the top of the image
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  ///< triangle list
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

constexpr int kPrimitiveKindCount = 5;
/// Levels of detail of the round primitives: 0 is the finest. The box has one (level 0).
constexpr int kPrimitiveLodCount = 3;
/// Segments around the round primitives, by level of detail.
constexpr int kRoundSegments[kPrimitiveLodCount] = {24, 16, 10};
/// Rings from pole to pole of the sphere and capsule (even), by level of detail.
constexpr int kSphereRings[kPrimitiveLodCount] = {16, 12, 8};

/// Builds the mesh of a primitive at a level of detail [Limit: 0..kPrimitiveLodCount-1]
/// (a few hundred vertices at most).
MeshData buildPrimitiveMesh(PrimitiveKind kind, int lod = 0);
/// Triangles of the primitive's mesh. Level 0: box 12, sphere 720, capsule 768, cylinder 96,
/// cone 48; level 1: 12, 352, 384, 64, 32; level 2: 12, 140, 160, 40, 20.
int primitiveTriangleCount(PrimitiveKind kind, int lod = 0);

}  // namespace engine
