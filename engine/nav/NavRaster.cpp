#include "engine/nav/NavRaster.h"

#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::navdetail {
namespace {

constexpr float kCs = nav::kCellSize;
constexpr float kSlopeDegrees = 45.0f;
// Half a cell, and a millimetre more: a side exactly on a cell centre leaves that cell out.
constexpr float kInset = 0.5f * kCs + 1e-3f;
constexpr float kSliver = 1e-3f;
// Recast rounds a span's bottom down and its top up to whole cells; a face exactly on a cell
// boundary would go a cell out from float noise alone (and a top 0.55 m up would leave 0.5 m
// under it). Up and down the box is drawn in by a hair, a thousandth of a cell.
constexpr float kHair = 1e-3f * nav::kCellHeight;

/// Corner i of a unit box: bit 0 +x, bit 1 +y, bit 2 +z.
float cornerSign(int corner, int axis) { return (corner >> axis) & 1 ? 1.0f : -1.0f; }

/// The twelve triangles of a box, wound so that Recast's normal (v1 - v0) x (v2 - v0) points
/// out of the box; a rotation keeps that.
std::array<int, 36> makeBoxTris() {
    std::array<int, 36> t{};
    int n = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            int quad[4];
            const int bits[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) quad[k] = (side << axis) | (bits[k][0] << a1) | (bits[k][1] << a2);
            for (int tri = 0; tri < 2; ++tri) {
                int v[3] = {quad[0], quad[1 + tri], quad[2 + tri]};
                float p[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) p[i][j] = cornerSign(v[i], j);
                float e0[3], e1[3], nrm[3];
                rcVsub(e0, p[1], p[0]);
                rcVsub(e1, p[2], p[0]);
                rcVcross(nrm, e0, e1);
                if (nrm[axis] * (side ? 1.0f : -1.0f) < 0) std::swap(v[1], v[2]);
                for (int i = 0; i < 3; ++i) t[n++] = v[i];
            }
        }
    return t;
}
const std::array<int, 36> kBoxTris = makeBoxTris();

/// The convex outline of `n` points on x and z (y kept as given), counter-clockwise.
int hull2d(const float* pts, int n, float* out) {
    int idx[8];
    for (int i = 0; i < n; ++i) idx[i] = i;
    std::sort(idx, idx + n, [&](int a, int b) {
        return pts[a * 3] < pts[b * 3] || (pts[a * 3] == pts[b * 3] && pts[a * 3 + 2] < pts[b * 3 + 2]);
    });
    auto cross = [&](int o, int a, int b) {
        return (pts[a * 3] - pts[o * 3]) * (pts[b * 3 + 2] - pts[o * 3 + 2]) -
               (pts[a * 3 + 2] - pts[o * 3 + 2]) * (pts[b * 3] - pts[o * 3]);
    };
    int h[16];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], idx[i]) <= 0) --k;
        h[k++] = idx[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(h[k - 2], h[k - 1], idx[i]) <= 0) --k;
        h[k++] = idx[i];
    }
    const int count = std::max(0, k - 1);
    for (int i = 0; i < count; ++i) rcVcopy(&out[i * 3], &pts[h[i] * 3]);
    return count;
}

}  // namespace

bool prepareBox(const Vec3& center, const Vec3& half, Quat q, PreparedBox& b) {
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(l > 1e-6f) || !std::isfinite(l))
        q = Quat{};
    else
        q = {q.x / l, q.y / l, q.z / l, q.w / l};
    const Vec3 axv[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    float ax[3][3];
    for (int i = 0; i < 3; ++i) ax[i][0] = axv[i].x, ax[i][1] = axv[i].y, ax[i][2] = axv[i].z;
    const float h[3] = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    const float c[3] = {center.x, center.y, center.z};
    float drawn[3];
    int upAxis = -1;
    b.axisAligned = true;
    for (int i = 0; i < 3; ++i) {
        const float up = ax[i][1];
        // Mostly horizontal sides are drawn in (see the header), the up side by a hair.
        drawn[i] = std::fabs(up) < 0.5f ? std::max(h[i] - kInset, kSliver) : std::max(h[i] - kHair, 0.0f);
        if (std::fabs(std::fabs(up) - 1.0f) < 1e-5f) upAxis = i;
        for (float v : ax[i])
            if (std::fabs(v) > 1e-5f && std::fabs(std::fabs(v) - 1.0f) > 1e-5f) b.axisAligned = false;
    }
    float full[8 * 3];
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 3; ++j) {
            const float a[3] = {ax[0][j], ax[1][j], ax[2][j]};
            float vd = c[j], vf = c[j];
            for (int i = 0; i < 3; ++i) {
                vd += cornerSign(k, i) * drawn[i] * a[i];
                vf += cornerSign(k, i) * h[i] * a[i];
            }
            b.verts[k * 3 + j] = vd;
            full[k * 3 + j] = vf;
        }
    rcVcopy(b.bmin, full);
    rcVcopy(b.bmax, full);
    for (int k = 1; k < 8; ++k) {
        rcVmin(b.bmin, &full[k * 3]);
        rcVmax(b.bmax, &full[k * 3]);
    }
    if (!std::isfinite(b.bmin[0] + b.bmin[1] + b.bmin[2] + b.bmax[0] + b.bmax[1] + b.bmax[2])) return false;

    std::fill(std::begin(b.areas), std::end(b.areas), RC_NULL_AREA);
    rcMarkWalkableTriangles(nullptr, kSlopeDegrees, b.verts, 8, kBoxTris.data(), 12, b.areas);

    b.upright = upAxis >= 0;
    if (b.upright) {
        b.top = b.bmax[1];
        b.bottom = b.bmin[1];
        // The four corners on the top face, in order round it.
        const int a1 = (upAxis + 1) % 3, a2 = (upAxis + 2) % 3;
        const int bits[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int topBit = ax[upAxis][1] > 0 ? 1 : 0;
        for (int k = 0; k < 4; ++k) {
            const int corner = (topBit << upAxis) | (bits[k][0] << a1) | (bits[k][1] << a2);
            rcVcopy(&b.foot[k * 3], &full[corner * 3]);
        }
        b.bottomFace = upAxis * 2 + (1 - topBit);
    }
    b.footHullCount = hull2d(full, 8, b.footHull);
    return true;
}

void rasterizeBox(rcContext* ctx, rcHeightfield& hf, const PreparedBox& b, int climb, bool bottom) {
    if (bottom || b.bottomFace < 0) {
        rcRasterizeTriangles(ctx, b.verts, 8, kBoxTris.data(), b.areas, 12, hf, climb);
        return;
    }
    // Two triangles a face, in face order: the faces before the bottom one, then those after.
    const int f = b.bottomFace;
    if (f > 0) rcRasterizeTriangles(ctx, b.verts, 8, kBoxTris.data(), b.areas, 2 * f, hf, climb);
    if (f < 5)
        rcRasterizeTriangles(ctx, b.verts, 8, kBoxTris.data() + 6 * (f + 1), b.areas + 2 * (f + 1), 2 * (5 - f), hf,
                             climb);
}

void markBox(rcContext* ctx, rcCompactHeightfield& chf, const PreparedBox& b, float hmin, float hmax,
             unsigned char area) {
    // The box marker takes every cell the box touches: half a cell in on each side, it takes
    // the cells whose centre is inside (a box narrower than a cell goes to the polygon marker).
    const float mn[3] = {b.bmin[0] + kInset, hmin, b.bmin[2] + kInset};
    const float mx[3] = {b.bmax[0] - kInset, hmax, b.bmax[2] - kInset};
    if (b.axisAligned && mn[0] <= mx[0] && mn[2] <= mx[2]) {
        rcMarkBoxArea(ctx, mn, mx, area, chf);
    } else if (b.upright) {
        rcMarkConvexPolyArea(ctx, b.foot, 4, hmin, hmax, area, chf);
    } else if (b.footHullCount >= 3) {
        rcMarkConvexPolyArea(ctx, b.footHull, b.footHullCount, hmin, hmax, area, chf);
    }
}

}  // namespace engine::navdetail
