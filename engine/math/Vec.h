#pragma once
// Small value types for positions, rotations and colours. Plain structs, no library underneath:
// the game needs a handful of operations, and later units convert at their library's edge.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    friend bool operator==(const Vec3&, const Vec3&) = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    static Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// A rotation. Euler angles are in degrees and applied Z, then X, then Y (the order the
/// content is authored in).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat axisAngle(const Vec3& axis, float degrees);
    static Quat fromEuler(const Vec3& degrees);
    Vec3 toEuler() const;  ///< degrees, each in [0, 360)

    Quat operator*(const Quat& o) const;
    Vec3 rotate(const Vec3& v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    /// The rotation whose +Z looks along `forward` with +Y as close to `up` as it can be.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
    /// Normalised linear blend (the shorter way round).
    static Quat nlerp(const Quat& a, const Quat& b, float t);
    /// Spins about the world up axis by `degrees`.
    static Quat yaw(float degrees) { return axisAngle({0, 1, 0}, degrees); }
    friend bool operator==(const Quat&, const Quat&) = default;
};

}  // namespace engine
