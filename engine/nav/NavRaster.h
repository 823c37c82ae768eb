#pragma once
// Internal to the navigation unit: the game's boxes in the form Recast takes them. A source box
// becomes eight corners and twelve triangles for rcRasterizeTriangles; an area box (and the
// inside of an upright source box) is marked with rcMarkBoxArea or rcMarkConvexPolyArea.
//
// Recast rasterises conservatively (every cell a triangle touches) and its box marker takes
// every cell the box touches; the polygon marker takes the cells whose centre is inside. To
// keep one rule, the cells whose centre a box covers, the horizontal sides are drawn in by half
// a cell before Recast sees them (thin sides keep a sliver, so a 5 cm leg still blocks a cell).
#include "engine/nav/NavWorld.h"

struct rcContext;
struct rcHeightfield;
struct rcCompactHeightfield;

namespace engine::navdetail {

struct PreparedBox {
    float verts[8 * 3];       ///< corners as rasterised (horizontal sides drawn in)
    unsigned char areas[12];  ///< per triangle: walkable (flat enough, facing up) or not
    float bmin[3], bmax[3];   ///< world bounds of the box itself
    float foot[4 * 3];        ///< footprint corners (upright boxes); y unused
    float footHull[8 * 3];    ///< footprint outline of any box
    int footHullCount = 0;
    bool axisAligned = false;   ///< every side faces a world axis
    bool upright = false;       ///< one side faces straight up: a flat top over a rectangle
    float top = 0, bottom = 0;  ///< upright: the heights of its top and bottom faces
    int bottomFace = -1;        ///< upright: which of the six faces is the bottom one
    int area = 0;
};

/// Prepares a box with `half` extents about `center`, rotated by `q` (normalised here).
/// False when it is not finite.
bool prepareBox(const Vec3& center, const Vec3& half, Quat q, PreparedBox& out);

/// Adds the box's faces to `hf` (spans merge within `climb` cells); an upright box's bottom face
/// only when `bottom`.
void rasterizeBox(rcContext* ctx, rcHeightfield& hf, const PreparedBox& b, int climb, bool bottom);

/// Sets `area` on the walkable spans whose floor is inside the box's footprint and between
/// `hmin` and `hmax` (world heights); the cells whose centre is inside count.
void markBox(rcContext* ctx, rcCompactHeightfield& chf, const PreparedBox& b, float hmin, float hmax,
             unsigned char area);

}  // namespace engine::navdetail
