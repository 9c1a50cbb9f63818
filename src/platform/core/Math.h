/*
 * Holds plain values that are copied freely, with most of the arithmetic inline. The vectors feed
 * the helpers in `math`, and Affine combines both to carry points and directions from local to
 * world space. Angles pass through WrapDegrees and SinCosDeg, which keep quarter turns exact, so a
 * grid-aligned object stays aligned however often it turns. Sines come from the portable routines,
 * so results do not depend on the platform's C library.
 */
#pragma once
// Small value types of the engine: vectors, colours, rotation matrices. Angles are in degrees.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/PortableMath.h"

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison with no tolerance, so values reached by different arithmetic may differ in
    // the last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // A vector no longer than 1e-5 gives zero instead of a division by almost nothing, so callers
    // must not count on a unit length. (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
};
inline Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A 2D value enters 3D on the plane z = 0 without a cast; the way back is explicit because it
    // drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's 2D/3D mix
    constexpr explicit operator Vec2() const { return {x, y}; }
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: x cross y gives +z, and swapping the arguments flips the sign.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};
inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Does not clamp `t`, unlike math::Lerp: going from 0 to 1 with t = 1.5 gives 1.5.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// The upper bound is applied last, so it wins if the bounds are crossed: Clamp(5, 3, 1) is 1.
inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Holds at the ends: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}

// Wraps an angle into [0, 360). Whole-degree inputs stay exact, so repeated quarter turns never drift.
inline float WrapDegrees(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle such as -1e-9 rounds to exactly 360 after the addition; this brings it
    // back to 0 and keeps the range half open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Sine and cosine of an angle in degrees, exact at multiples of 90.
inline void SinCosDeg(float deg, float& s, float& c) {
    // Wrapping first lets four exact comparisons cover every quarter turn; -270 and 450 both
    // arrive as 90.
    float w = WrapDegrees(deg);
    if (w == 0.0f) {
        s = 0;
        c = 1;
        return;
    }
    if (w == 90.0f) {
        s = 1;
        c = 0;
        return;
    }
    if (w == 180.0f) {
        s = 0;
        c = -1;
        return;
    }
    if (w == 270.0f) {
        s = -1;
        c = 0;
        return;
    }
    // Works in double and rounds once at the end. Pi itself is rounded, so going this way at 180
    // would leave a tiny sine instead of 0.
    double r = double(w) * 3.14159265358979323846 / 180.0;
    double sd, cd;
    SinCos(r, sd, cd);
    s = float(sd);
    c = float(cd);
}

// Rounds halves to the even neighbour, like banker's rounding.
inline float RoundHalfToEven(float v) {
    // 2.5 gives 2 and 3.5 gives 4, as long as the floating-point rounding mode is left at its
    // default.
    return std::nearbyint(v);
}

// Positive angles turn x towards y: (1, 0) by 90 gives exactly (0, 1).
inline Vec2 Rotate(Vec2 v, float deg) {
    float s, c;
    SinCosDeg(deg, s, c);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace math

// Column-major 3x3 rotation-scale part plus translation: world = M * local + t.
struct Affine {
    // The columns are the images of the local axes, and their lengths are the scale.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // m[row][col]
    Vec3 t;

    Vec3 Point(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
    // For directions and offsets: leaves out the translation but still applies the scale, so a
    // unit vector may not stay one.
    Vec3 Vector(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }
    // Parent * child gives the child's local-to-world transform.
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    // Euler angles (degrees, applied z, then x, then y) and a scale.
    static Affine TRS(Vec3 pos, Vec3 eulerDeg, Vec3 scale);
    // Overwrites all nine entries of `out`.
    static void RotationMatrix(Vec3 eulerDeg, float out[3][3]);
    // Euler angles of the rotation part (scale removed), in [0, 360).
    Vec3 EulerAngles() const;
    // Column lengths, so never negative: a mirrored axis reads as a positive scale.
    Vec3 LossyScale() const;
};

}  // namespace eng
