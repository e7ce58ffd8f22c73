/*
 * Builds the mesh of a sprite or plain rectangle, whole or partly filled. The setters mark the
 * mesh dirty only on a real change, and the base class later calls OnPopulateMesh, which emits one
 * quad for whole, horizontal and vertical shapes or a triangle fan from Radial. Positions and
 * texture coordinates are cut by the same share, so a partial fill crops the picture instead of
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/runtime/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    float a = amount;
    // Keeps fillAmount_ within 0..1, which the mesh code relies on: 1.5 becomes 1, while NaN and
    // both infinities become 0. Removing NaN also matters for the comparison below, as NaN never
    // equals itself.
    if (!std::isfinite(a) || a < 0.0f || a > 1.0f) {
        a = std::isfinite(a) ? Mathf::Clamp01(a) : 0.0f;
        WarnOnce(1u << 8, "Image '" + name() + "': fill amount " + std::to_string(amount) +
                              " is outside 0..1; clamped to " + std::to_string(a));
    }
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool v) {
    if (v == fillClockwise_) return;
    fillClockwise_ = v;
    SetVerticesDirty();
}

// Any integer is accepted. Horizontal and vertical fills start from the far side for 1 and from
// the near side otherwise; radial fills wrap the value into 0..3.
void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite_ ? sprite_->texture() : nullptr; }

namespace {
// The point of the rectangle's outline in the direction `angle` (radians,
// counter-clockwise from +x) as seen from its centre.
Vector2 OutlinePoint(Rect r, float angle) {
    const Vector2 c = r.center();
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    const float dx = std::cos(angle), dy = std::sin(angle);
    // The nearer of the vertical and horizontal edges along the ray wins. For a 200 by 100
    // rectangle, angle 0 gives t = 100; at 45 degrees the limits are about 141 and 71, so the
    // point lies 50 right and 50 up from the centre. Sine and cosine are never both near zero, so
    // t ends up finite.
    float t = std::numeric_limits<float>::infinity();
    if (std::fabs(dx) > 1e-7f) t = std::min(t, hx / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f) t = std::min(t, hy / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

Vector2 UVAt(Rect r, Rect uvr, Vector2 p) {
    const float u = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
    const float v = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uvr.x + u * uvr.width, uvr.y + v * uvr.height};
}
}  // namespace

// Builds a fan around the centre. On a square with fill 0.5, origin 0 and counter-clockwise sweep,
// it starts at the bottom and passes corners at 45 and 135 degrees, so the angles are 0, 45, 135
// and 180: three triangles covering the right half.
void Image::Radial(std::vector<Vector3>& v, std::vector<Vector2>& uv, std::vector<int32_t>& idx, Rect r,
                   Rect uvr) const {
    constexpr float kTwoPi = 2.0f * Mathf::PI;
    // Start direction per origin: bottom, right, top, left.
    static constexpr float kStart[4] = {-0.5f * Mathf::PI, 0.0f, 0.5f * Mathf::PI, Mathf::PI};
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 3,
    // the left side.
    const float start = kStart[((fillOrigin_ % 4) + 4) % 4];
    const float sweep = fillAmount_ * kTwoPi;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    // Break points: the start, every corner passed, the end.
    std::vector<float> angles{0.0f};
    const float corners[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                              std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
    std::vector<float> passed;
    for (float cAng : corners) {
        // Angle from the start, in the sweep direction, within 0..2π.
        float d = dir * (cAng - start);
        d = std::fmod(d, kTwoPi);
        if (d < 0) d += kTwoPi;
        // Strict bounds keep a corner that coincides with the start or the end from being added
        // twice.
        if (d > 0.0f && d < sweep) passed.push_back(d);
    }
    // The corners are listed in a fixed order, but the fan needs them in the order the sweep meets
    // them.
    std::sort(passed.begin(), passed.end());
    angles.insert(angles.end(), passed.begin(), passed.end());
    angles.push_back(sweep);
    const Vector2 c = r.center();
    const auto centre = static_cast<int32_t>(v.size());
    v.push_back({c.x, c.y, 0});
    uv.push_back(UVAt(r, uvr, c));
    for (float a : angles) {
        const Vector2 p = OutlinePoint(r, start + dir * a);
        v.push_back({p.x, p.y, 0});
        uv.push_back(UVAt(r, uvr, p));
    }
    // The outline vertices follow the centre at offsets 1 to angles.size(), so n angles make n - 1
    // triangles.
    for (int32_t i = 1; i + 1 < static_cast<int32_t>(angles.size()) + 1; ++i) {
        // Counter-clockwise winding either way (no culling, but keep it tidy).
        if (fillClockwise_)
            idx.insert(idx.end(), {centre, centre + i + 1, centre + i});
        else
            idx.insert(idx.end(), {centre, centre + i, centre + i + 1});
    }
}

void Image::OnPopulateMesh(Mesh& mesh) {
    const Rect r = rectTransform().rect();
    const Rect uvr = sprite_ ? sprite_->uvRect() : Rect(0, 0, 1, 1);
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int32_t> idx;
    // Returning early leaves the mesh as Rebuild cleared it, and Draw then skips it.
    if (r.width <= 0 || r.height <= 0) return;
    // A complete fill has the same shape for every method, so one quad does.
    if (type_ == Type::Simple || fillAmount_ >= 1.0f) {
        AddQuad(v, uv, idx, r, uvr);
    } else if (fillAmount_ > 0.0f) {
        switch (fillMethod_) {
            case FillMethod::Horizontal: {
                // At fill 0.25 a width of 200 gives a strip of 50, placed against the right edge
                // when the origin is 1.
                const float w = r.width * fillAmount_;
                const float uw = uvr.width * fillAmount_;
                if (fillOrigin_ == 1)
                    AddQuad(v, uv, idx, Rect(r.xMax() - w, r.y, w, r.height),
                            Rect(uvr.xMax() - uw, uvr.y, uw, uvr.height));
                else
                    AddQuad(v, uv, idx, Rect(r.x, r.y, w, r.height), Rect(uvr.x, uvr.y, uw, uvr.height));
                break;
            }
            case FillMethod::Vertical: {
                const float h = r.height * fillAmount_;
                const float uh = uvr.height * fillAmount_;
                if (fillOrigin_ == 1)
                    AddQuad(v, uv, idx, Rect(r.x, r.yMax() - h, r.width, h),
                            Rect(uvr.x, uvr.yMax() - uh, uvr.width, uh));
                else
                    AddQuad(v, uv, idx, Rect(r.x, r.y, r.width, h), Rect(uvr.x, uvr.y, uvr.width, uh));
                break;
            }
            case FillMethod::Radial360: Radial(v, uv, idx, r, uvr); break;
        }
    }
    // Reached with no vertices when the fill amount is 0.
    if (v.empty()) return;
    mesh.SetVertices(v);
    mesh.SetUVs(0, uv);
    mesh.SetTriangles(idx);
}

}  // namespace engine::ui
