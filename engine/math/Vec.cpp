/*
 * Builds, combines and applies rotations held as quaternions, and converts them to and from Euler
 * degrees. axisAngle() is the base of fromEuler(), which toEuler() reverses up to equivalent
 * angles. rotate() and toEuler() use formulas that hold for unit quaternions.
 */
#include "engine/math/Vec.h"

#include <algorithm>
#include <numbers>

namespace engine {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

float wrapDegrees(float d) {
    // fmod keeps the sign of its input: -450 becomes -90, then 270.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Values a hair under 360 come from rounding; show them as 0.
    return d > 359.9995f ? 0.0f : d;
}
}  // namespace

Quat Quat::axisAngle(const Vec3& axis, float degrees) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::fromEuler(const Vec3& d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler for the Y*X*Z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With X near 90 or -90 degrees, Y and Z turn about the same line and only their combination
    // is known. Z is set to 0 and Y takes it all: (90, 30, 10) comes back as about (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrapDegrees(ex / kDeg), wrapDegrees(ey / kDeg), wrapDegrees(ez / kDeg)};
}

// The right factor turns first: (a * b).rotate(v) matches a.rotate(b.rotate(v)).
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(const Vec3& v) const {
    Vec3 u{x, y, z};
    // Expands q * v * inverse(q) into two cross products, without building a matrix.
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    if (r.sqrLength() < 1e-12f) r = Vec3::cross({0, 0, 1}, f).normalized();  // looking straight up or down
    Vec3 u = Vec3::cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large enough to divide by. A half turn
    // about Y has trace -1 and m11 = 1, so the third branch gets s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Quat::nlerp(const Quat& a, const Quat& b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; a negative dot means -b lies nearer to a.
    float s = d < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t, a.w + (b.w * s - a.w) * t};
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Unit inputs with t in [0, 1] never get this short, since the sign flip keeps them from
    // cancelling.
    if (l < 1e-9f) return b;
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

}  // namespace engine
