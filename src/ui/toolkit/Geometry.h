/*
 * Does the toolkit's geometry and colour arithmetic on plain values: operations return new values
 * and leave their operands alone, so there is no shared state and no order of calls to keep.
 * Transforms are built from Translate, Scale and Rotate and joined by multiplication; Apply takes
 * a point through the result and ApplyInverse brings it back. Equality compares floats exactly,
 * without a tolerance.
 */
#pragma once
// Small value types of the toolkit: points, rectangles, insets, colours and 2D affine transforms,
// all in virtual units (y grows downwards).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Insets&, const Insets&) = default;
};

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    // The right and bottom edges are outside, so neighbours sharing an edge do not both claim a
    // point on it, and an empty rectangle contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    // Rectangles that do not meet give a zero size, never a negative one: {0, 0, 10, 10} with {20,
    // 0, 5, 5} gives {20, 0, 0, 5}.
    Rect Intersect(const Rect& o) const
    {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Linear colour with straight alpha, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y)
    {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

// t is not clamped, here or in the other overloads: a t of 1.5 between 0 and 10 gives 15.
inline Color Lerp(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// p' = (a x + c y + tx, b x + d y + ty).
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // As y grows downwards, positive angles turn clockwise on screen: 90 degrees take (1, 0) to
    // (0, 1).
    static Transform Rotate(float degrees)
    {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // This transform applied after `o` (this * o).
    Transform operator*(const Transform& o) const
    {
        // Translate({10, 0}) * Scale({2, 2}) takes (1, 1) to (12, 2); the other order gives (22,
        // 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inverse; a degenerate transform (zero scale) maps everything far away.
    Vec2 ApplyInverse(Vec2 p) const
    {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) {
            return {1e30f, 1e30f};
        }
        // The translation was applied last, so it is undone first, before the 2x2 part is
        // inverted.
        const float x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) / det, (-b * x + a * y) / det};
    }
    // Length of the transformed x axis, so a mirroring is lost: Scale({-2, 1}) reports 2 here and
    // 180 from RotationDegrees.
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

} // namespace ui
