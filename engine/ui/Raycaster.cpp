/*
 * Finds the graphics of a canvas that a pointer or world ray meets. A pointer event is first
 * turned into a ray, from its own world ray or through the event camera; each drawn graphic's
 * plane is then intersected and the hit tested in the graphic's local space. Results are appended
 * to the caller's list, and only the appended part is sorted, so hits from other sources keep
 * their place.
 */
#include "engine/ui/Raycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Ray ScreenPointToRay(const Camera& camera, Vector2 p) {
    const float w = static_cast<float>(std::max(1, camera.pixelWidth()));
    const float h = static_cast<float>(std::max(1, camera.pixelHeight()));
    // Maps pixels to -1..1: on an 800 by 600 view, (400, 300) becomes (0, 0). The sizes above are
    // at least 1, so an empty view does not divide by zero.
    const float nx = 2.0f * p.x / w - 1.0f, ny = 2.0f * p.y / h - 1.0f;
    const Matrix4x4 inv = (camera.projectionMatrix() * camera.worldToCameraMatrix()).inverse();
    auto unproject = [&](float z) {
        const Vector4 v = inv * Vector4{nx, ny, z, 1.0f};
        return Vector3{v.x / v.w, v.y / v.w, v.z / v.w};
    };
    // The ray starts on the near plane, not at the camera, so hit distances are counted from
    // there.
    const Vector3 a = unproject(-1.0f), b = unproject(1.0f);
    return {a, (b - a).normalized()};
}

// Rounding to whole steps keeps the order consistent for sorting, which a plain tolerance would
// not. Distances 1.00001 and 1.00004 both become 10000 and tie, so the greater depth wins.
bool RaycastResultBefore(const RaycastResult& a, const RaycastResult& b) {
    const double qa = std::floor(static_cast<double>(a.distance) * 1e4 + 0.5);
    const double qb = std::floor(static_cast<double>(b.distance) * 1e4 + 0.5);
    if (qa != qb) return qa < qb;
    return a.depth > b.depth;
}

Canvas* GraphicRaycaster::canvas() const { return object().GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    if (c && c->worldCamera()) return c->worldCamera();
    return Camera::main();
}

void GraphicRaycaster::Raycast(const Ray& ray, std::vector<RaycastResult>& results, float maxDistance) {
    Canvas* c = canvas();
    if (!c) return;
    const size_t first = results.size();
    const auto graphics = c->DrawnGraphics();
    for (size_t k = 0; k < graphics.size(); ++k) {
        Graphic* g = graphics[k];
        if (!g->raycastTarget() || !CanvasGroup::BlocksRaycastsAt(g->object())) continue;
        const Matrix4x4 m = c->ElementToWorld(g->transform());
        const Vector3 o = m.MultiplyPoint({0, 0, 0});
        // The normal comes from the transformed x and y axes, so it follows the element's rotation
        // and scale.
        const Vector3 n = Vector3::Cross(m.MultiplyPoint({1, 0, 0}) - o, m.MultiplyPoint({0, 1, 0}) - o).normalized();
        const float denom = Vector3::Dot(n, ray.direction);
        // A ray parallel to the plane has no single meeting point, and dividing by denom would
        // blow up.
        if (std::fabs(denom) < 1e-9f) continue;
        const float t = Vector3::Dot(o - ray.origin, n) / denom;
        // Written as a negation so that a NaN distance is rejected along with hits behind the
        // origin.
        if (!(t >= 0.0f) || t > maxDistance) continue;
        const Vector3 hit = ray.GetPoint(t);
        const Vector3 local = m.inverse().MultiplyPoint(hit);
        if (!g->Raycast({local.x, local.y})) continue;
        RaycastResult r;
        r.gameObject = &g->object();
        r.module = this;
        r.distance = t;
        // The index in drawing order; the tie-break in RaycastResultBefore relies on later
        // graphics having larger values.
        r.depth = static_cast<int>(k);
        r.worldPosition = hit;
        r.worldNormal = n;
        results.push_back(r);
    }
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(), RaycastResultBefore);
}

void GraphicRaycaster::Raycast(PointerEventData& data, std::vector<RaycastResult>& results) {
    Ray ray;
    if (data.worldRay) {
        ray = *data.worldRay;
    } else if (Camera* cam = eventCamera()) {
        ray = ScreenPointToRay(*cam, data.position);
    } else {
        return;
    }
    const size_t first = results.size();
    Raycast(ray, results);
    // Starts at first so that results already in the list keep their own screen position.
    for (size_t i = first; i < results.size(); ++i) results[i].screenPosition = data.position;
}

}  // namespace engine::ui
