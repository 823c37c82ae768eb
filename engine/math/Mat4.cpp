/*
 * Composes, multiplies, inverts and takes apart placement matrices. trs() puts the turned and
 * scaled axes in the first three columns and the translation in the fourth. scale() measures those
 * columns, and rotation() divides by the lengths before it rebuilds a quaternion.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    const Vec3 x = r.rotate({s.x, 0, 0}), y = r.rotate({0, s.y, 0}), z = r.rotate({0, 0, s.z});
    Mat4 o;
    o.m[0] = x.x, o.m[1] = x.y, o.m[2] = x.z, o.m[3] = 0;
    o.m[4] = y.x, o.m[5] = y.y, o.m[6] = y.z, o.m[7] = 0;
    o.m[8] = z.x, o.m[9] = z.y, o.m[10] = z.z, o.m[11] = 0;
    o.m[12] = t.x, o.m[13] = t.y, o.m[14] = t.z, o.m[15] = 1;
    return o;
}

Mat4 Mat4::zero() {
    Mat4 o;
    for (float& v : o.m) v = 0;
    return o;
}

// The right-hand matrix acts first, so parent * child places the child within the parent.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + r] * o.m[c * 4 + k];
            out.m[c * 4 + r] = s;
        }
    return out;
}

Mat4 Mat4::inverseAffine() const {
    // The 3x3 part by its adjugate, then the translation through it.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // For a trs() matrix the determinant is the product of the scales: a uniform 1e-7 gives 1e-21
    // and falls back to the identity.
    if (std::fabs(det) < 1e-20f) return {};
    const float k = 1.0f / det;
    Mat4 o;
    o.m[0] = A * k, o.m[4] = -(b * i - c * h) * k, o.m[8] = (b * f - c * e) * k;
    o.m[1] = B * k, o.m[5] = (a * i - c * g) * k, o.m[9] = -(a * f - c * d) * k;
    o.m[2] = C * k, o.m[6] = -(a * h - b * g) * k, o.m[10] = (a * e - b * d) * k;
    o.m[3] = o.m[7] = o.m[11] = 0;
    // Undoing p -> M p + t takes -(inverse of M) t, so the 3x3 part of o must be complete here.
    const Vec3 t = o.vector(translation());
    o.m[12] = -t.x, o.m[13] = -t.y, o.m[14] = -t.z, o.m[15] = 1;
    return o;
}

Vec3 Mat4::scale() const {
    return {Vec3{m[0], m[1], m[2]}.length(), Vec3{m[4], m[5], m[6]}.length(), Vec3{m[8], m[9], m[10]}.length()};
}

Quat Mat4::rotation() const {
    const Vec3 s = scale();
    // A collapsed axis has no direction, and dividing by its length would give NaN or infinity.
    if (s.x < 1e-9f || s.y < 1e-9f || s.z < 1e-9f) return {};
    const Vec3 f{m[8] / s.z, m[9] / s.z, m[10] / s.z}, u{m[4] / s.y, m[5] / s.y, m[6] / s.y};
    return Quat::lookRotation(f, u);
}

}  // namespace engine
