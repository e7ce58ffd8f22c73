// Tangent frames for normal mapping, from the triangles' texture-coordinate gradients.
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Each triangle adds its unnormalised tangent and bitangent to its three corners, so a shared
// vertex ends up with a sum over its triangles. Only the second loop normalises.
void Mesh::RecalculateTangents() {
    if (normals_.size() != vertices_.size()) RecalculateNormals();
    const size_t n = vertices_.size();
    std::vector<Vector3> tan(n, Vector3::zero()), bit(n, Vector3::zero());
    // Without one UV per vertex the sums stay zero, so each vertex takes the fallback direction
    // below and w = 1.
    const bool haveUv = uv_.size() == n;
    if (haveUv) {
        for (const auto& s : subMeshes_) {
            if (s.topology != MeshTopology::Triangles) continue;
            for (size_t k = 0; k + 2 < s.indices.size(); k += 3) {
                const auto a = static_cast<size_t>(s.indices[k]), b = static_cast<size_t>(s.indices[k + 1]),
                           c = static_cast<size_t>(s.indices[k + 2]);
                const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
                const Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
                const float det = d1.x * d2.y - d2.x * d1.y;
                // A triangle with almost no UV area has no gradient, and dividing by det would
                // blow up. With UVs (0,0), (1,0), (0,1), det is 1, t is e1 and bt is e2.
                if (std::fabs(det) < 1e-12f) continue;
                const float r = 1.0f / det;
                const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
                const Vector3 bt = (e2 * d1.x - e1 * d2.x) * r;
                for (size_t v : {a, b, c}) {
                    tan[v] += t;
                    bit[v] += bt;
                }
            }
        }
    }
    std::vector<Vector4> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nm = normals_[i];
        Vector3 t = tan[i] - nm * Vector3::Dot(nm, tan[i]);  // Gram-Schmidt
        // Crossing with up vanishes when the normal is nearly vertical, so right is used there.
        if (t.magnitude() < 1e-8f) {
            // No usable gradient: any direction across the normal.
            t = Vector3::Cross(nm, std::fabs(nm.y) < 0.99f ? Vector3::up() : Vector3::right());
        }
        t = t.normalized();
        // w keeps the handedness: mirrored UVs give -1.
        const float w = Vector3::Dot(Vector3::Cross(nm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = Vector4{t.x, t.y, t.z, w};
    }
    tangents_ = std::move(out);
    Touch();
}

}  // namespace engine
