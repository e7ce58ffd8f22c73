// Reading a HUD drawing back in tests: which glyph each triangle was cut from,
// and where it lies.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "cockpit/HudDrawing.h"

namespace hud_test {

constexpr int kLine = -1;  // a triangle of a line
constexpr int kUnknown = -2;

struct Tri {
    int code = kUnknown;
    engine::Vector2 a, b, c;
    engine::Vector2 centroid() const { return (a + b + c) / 3.0f; }
    float minX() const { return std::min({a.x, b.x, c.x}); }
    float maxX() const { return std::max({a.x, b.x, c.x}); }
    float minY() const { return std::min({a.y, b.y, c.y}); }
    float maxY() const { return std::max({a.y, b.y, c.y}); }
    float area() const { return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)); }
};

// The glyph whose rectangle holds the texture coordinate, or kUnknown.
inline int CodeAt(const KORV::HudDrawing& d, engine::Vector2 uv) {
    for (int code = 0; code < 128; ++code) {
        const KORV::HudRect& r = d.Rects()[static_cast<std::size_t>(code)];
        if (r.w <= 0.0f) continue;
        if (uv.x >= r.x && uv.x <= r.x + r.w && uv.y <= 1.0f - r.y && uv.y >= 1.0f - r.y - r.h) return code;
    }
    return kUnknown;
}

inline std::vector<Tri> Triangles(const KORV::HudDrawing& d) {
    std::vector<Tri> out;
    const auto& v = d.Vertices();
    const auto& uv = d.UVs();
    for (int i = 0; i + 2 < d.VertexCount(); i += 3) {
        const auto k = static_cast<std::size_t>(i);
        Tri t;
        t.a = {v[k].x, v[k].y};
        t.b = {v[k + 1].x, v[k + 1].y};
        t.c = {v[k + 2].x, v[k + 2].y};
        const bool line = uv[k].x == 0.03125f && uv[k + 1].x == 0.03125f && uv[k + 2].x == 0.03125f;
        t.code = line ? kLine : CodeAt(d, (uv[k] + uv[k + 1] + uv[k + 2]) / 3.0f);
        out.push_back(t);
    }
    return out;
}

// Unclipped glyphs: six vertices each, p0 first and p2 fourth.
struct Glyph {
    int code = kUnknown;
    engine::Vector2 centre;
};

inline std::vector<Glyph> Glyphs(const KORV::HudDrawing& d) {
    std::vector<Glyph> out;
    const auto& v = d.Vertices();
    const auto& uv = d.UVs();
    for (int i = 0; i + 5 < d.VertexCount(); i += 6) {
        const auto k = static_cast<std::size_t>(i);
        Glyph g;
        g.centre = engine::Vector2{(v[k].x + v[k + 3].x) * 0.5f, (v[k].y + v[k + 3].y) * 0.5f};
        g.code = CodeAt(d, (uv[k] + uv[k + 3]) * 0.5f);
        out.push_back(g);
    }
    return out;
}

}  // namespace hud_test
