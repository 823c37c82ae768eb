#pragma once
// A 4x4 matrix for placements: translation, rotation and scale composed into one, column-major
// (m[c * 4 + r]) as GL takes it. The poses of skeletons and the model placements of the
// renderer use it; scene objects keep position, rotation and scale apart (Transform).
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    /// Translation * rotation * scale: a point is scaled, turned, then moved.
    static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
    /// Every entry zero: collapses what it places onto one point (a hidden joint).
    static Mat4 zero();

    Mat4 operator*(const Mat4& o) const;
    Vec3 point(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 vector(const Vec3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
    /// Inverse of a matrix whose last row is (0, 0, 0, 1); the identity for a singular one.
    Mat4 inverseAffine() const;
    /// The rotation of a matrix made by trs() (scale taken out of its columns).
    Quat rotation() const;
    /// The lengths of the first three columns.
    Vec3 scale() const;

    friend bool operator==(const Mat4&, const Mat4&) = default;
};

}  // namespace engine
