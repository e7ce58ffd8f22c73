/*
 * Holds the matrix operations that are not constexpr: rotation, inverse and text form.
 */
#include "cockpit/Float2x3.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"

float2x3 float2x3::Rotation(float degrees) {
    const float r = degrees * 0.017453292f;
    const float cs = std::cos(r), sn = std::sin(r);
    // At 90 degrees the x axis (1, 0) maps to about (0, -1).
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

float2x3 float2x3::Inverse(const float2x3& m) {
    const float det = m.a * m.d - m.c * m.b;
    if (det == 0.0f) throw std::runtime_error("Matrix is non invertible");
    // The new translation is the inverted linear part applied to (-tx, -ty).
    return {
        m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det, (m.b * m.tx - m.a * m.ty) / det};
}

std::string float2x3::ToString() const {
    std::string s = "(";
    for (float v : {a, b, c, d, tx, ty}) {
        s += engine::ToString(v);
        s += ", ";
    }
    s += ")";
    return s;
}
