// Meshes built at run time: vertex streams (positions, normals, tangents, two
// texture channels, colours), index lists per sub-mesh with a topology, bounds,
// blend shapes, and the dynamic and readable flags.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Grows to hold the point.
    void Encapsulate(Vector3 point);
    bool Contains(Vector3 point) const;
    friend bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
};

enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    // A copy is a new mesh with the same data (and its own identity).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique for the process; renderers and backends key caches on it.
    uint64_t id() const { return id_; }
    // Bumped by every change of the data.
    uint64_t version() const { return version_; }

    // ---- Vertex streams (every stream but the positions may be empty) ----
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Vector2>& uv2() const { return uv2_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // The other streams must have the vertex count (or be empty) or they are
    // refused with an error. Set the vertices before the indices.
    void SetVertices(std::span<const Vector3> v);
    bool SetNormals(std::span<const Vector3> n);
    bool SetTangents(std::span<const Vector4> t);
    // Texture channel 0 or 1.
    bool SetUVs(int channel, std::span<const Vector2> uv);
    bool SetColors(std::span<const Color> c);
    // Rewrites part of a stream in place: the elements from `start` on are replaced
    // by `v` (or `uv`), the counts stay. A range that runs past the vertices (or a
    // channel that does not hold them all) is refused with an error and changes
    // nothing. Positions given with calculateBounds leave the bounds to be worked
    // out again on first read, as SetIndices does.
    bool UpdateVertices(int start, std::span<const Vector3> v, bool calculateBounds = true);
    bool UpdateUVs(int channel, int start, std::span<const Vector2> uv);

    // ---- Sub-meshes ----
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows or shrinks the list of sub-meshes (new ones are empty triangle lists).
    void SetSubMeshCount(int count);
    // Indices of a sub-mesh (the list grows when submesh == subMeshCount). An index
    // outside the vertices is refused with an error; so is a count that does not
    // fit the topology (multiple of 3 for triangles, 4 for quads, 2 for lines).
    bool SetIndices(std::span<const int32_t> indices, MeshTopology topology, int submesh = 0,
                    bool calculateBounds = true);
    bool SetTriangles(std::span<const int32_t> triangles, int submesh = 0, bool calculateBounds = true) {
        return SetIndices(triangles, MeshTopology::Triangles, submesh, calculateBounds);
    }
    // Empty for a sub-mesh that does not exist.
    const std::vector<int32_t>& GetIndices(int submesh = 0) const;
    MeshTopology GetTopology(int submesh = 0) const;
    // Indices of every sub-mesh.
    int indexCount() const;

    // ---- Bounds ----
    // Indices set with calculateBounds leave the bounds to be worked out here, on
    // first read, from the streams as they are then: a mesh rebuilt every frame
    // whose bounds nobody reads never pays for them.
    const Bounds& bounds() const {
        if (boundsStale_) ComputeBounds();
        return bounds_;
    }
    void SetBounds(const Bounds& b) {
        bounds_ = b;
        boundsStale_ = false;
    }
    // From the vertices referenced by any sub-mesh (or all vertices when none).
    void RecalculateBounds() { ComputeBounds(); }
    void RecalculateNormals();
    // Tangents from the positions, normals and first texture channel of the triangle
    // sub-meshes (w = ±1, the handedness); a mesh without normals gets them first, one
    // without texture coordinates gets tangents perpendicular to its normals.
    void RecalculateTangents();

    // ---- Blend shapes (one frame each: vertex, normal and tangent deltas) ----
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Deltas must have the vertex count (normals and tangents may be empty).
    bool AddBlendShapeFrame(std::string shapeName, float frameWeight, std::span<const Vector3> deltaVertices,
                            std::span<const Vector3> deltaNormals = {}, std::span<const Vector3> deltaTangents = {});
    // Empty for an index outside the shapes.
    std::string GetBlendShapeName(int index) const;
    // -1 when there is no such shape.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    const std::vector<Vector3>& GetBlendShapeDeltas(int index) const;
    // Empty when the shape has none (or for an index outside the shapes).
    const std::vector<Vector3>& GetBlendShapeNormalDeltas(int index) const;
    const std::vector<Vector3>& GetBlendShapeTangentDeltas(int index) const;
    float GetBlendShapeFrameWeight(int index) const;
    void ClearBlendShapes();

    // ---- Flags and upload ----
    // Hint that the mesh is rewritten often.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    // False once uploaded with markNoLongerReadable (a flag for callers: the
    // backends of this engine keep drawing from the CPU-side streams).
    bool isReadable() const { return readable_; }
    // Hands the data to the graphics device; bumps the version.
    void UploadMeshData(bool markNoLongerReadable);

    // Removes every vertex stream, sub-mesh index and blend shape; keeps the name,
    // the dynamic flag and the sub-mesh count at one.
    void Clear(bool keepVertexLayout = true);

private:
    void Touch() { ++version_; }
    void ComputeBounds() const;

    std::string name_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<Color> colors_;
    struct SubMesh {
        std::vector<int32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    std::vector<SubMesh> subMeshes_;
    struct BlendShape {
        std::string name;
        float frameWeight = 100.0f;
        std::vector<Vector3> deltaVertices;
        std::vector<Vector3> deltaNormals;
        std::vector<Vector3> deltaTangents;
    };
    std::vector<BlendShape> blendShapes_;
    mutable Bounds bounds_;
    mutable bool boundsStale_ = false;
    bool dynamic_ = false;
    bool readable_ = true;
};

}  // namespace engine
