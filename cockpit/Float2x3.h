// A 2D affine matrix of six floats (a, b, c, d, tx, ty): the point (x, y) maps
// to (a·x + c·y + tx, b·x + d·y + ty), so (a, b) is the image of the x axis,
// (c, d) that of the y axis and (tx, ty) the translation. The cockpit screens
// place their glyphs, lines and clip rectangles with it.
#pragma once

#include <string>

#include "engine/core/Math.h"

struct float2x3 {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f, tx = 0.0f, ty = 0.0f;

    static const float2x3 Identity;

    constexpr float2x3() = default;
    constexpr float2x3(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static constexpr float2x3 Translation(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }
    // A positive angle turns the picture clockwise when y points up.
    static float2x3 Rotation(float degrees);
    static constexpr float2x3 Scale(float s) { return {s, 0.0f, 0.0f, s, 0.0f, 0.0f}; }

    // The linear part only: (a·x + c·y, b·x + d·y).
    static constexpr engine::Vector2 RotateScale(const float2x3& m, engine::Vector2 v) {
        return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
    }

    constexpr float Determinant() const { return a * d - c * b; }
    // Throws std::runtime_error "Matrix is non invertible" when the determinant is exactly 0.
    static float2x3 Inverse(const float2x3& m);

    // Moves the translation by (x, y) in the matrix's own frame.
    constexpr void Translate(float x, float y) {
        tx += a * x + c * y;
        ty += b * x + d * y;
    }

    // "(a, b, c, d, tx, ty, )" with the numbers in the general float format.
    std::string ToString() const;

    // L × R applies R first, then L.
    friend constexpr float2x3 operator*(const float2x3& l, const float2x3& r) {
        return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
                l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
    }
    friend constexpr engine::Vector2 operator*(const float2x3& m, engine::Vector2 v) {
        return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty};
    }
    // Exact comparison of the six members.
    friend constexpr bool operator==(const float2x3&, const float2x3&) = default;
};

inline constexpr float2x3 float2x3::Identity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
