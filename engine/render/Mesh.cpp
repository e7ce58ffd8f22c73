/*
 * Holds the CPU-side geometry of meshes: checks incoming vertex streams and index lists, stores
 * them, and derives bounds and normals from them. Positions come first, because the setters for
 * the other streams, the indices and the blend shapes are checked against the current vertex
 * count. A refused call logs an error and returns before storing anything, while an accepted
 * change of this data ends in Touch(), which moves the version that caches compare. Bounds are
 * lazy: the writers here just raise a stale flag, and ComputeBounds() does the work when the box
 * is next read.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still draw different ids. Counting starts at
// 1.
std::atomic<uint64_t> gNextMeshId{1};

const char* TopologyName(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles: return "triangles";
        case MeshTopology::Quads: return "quads";
        case MeshTopology::Lines: return "lines";
        case MeshTopology::LineStrip: return "line strip";
        case MeshTopology::Points: return "points";
    }
    return "unknown";
}

// The index count of a sub-mesh must be a multiple of this. Line strips and points fall to the
// default of 1, so a list of any length passes for them.
size_t IndexMultiple(MeshTopology t) {
    switch (t) {
        case MeshTopology::Triangles: return 3;
        case MeshTopology::Quads: return 4;
        case MeshTopology::Lines: return 2;
        default: return 1;
    }
}
}  // namespace

// Goes through the corners, since centre and extents cannot be grown separately. A box with centre
// 0 and extents 1 that takes in (3, 0, 0) gets corners (-1, -1, -1) and (3, 1, 1), hence centre
// (1, 0, 0) and extents (2, 1, 1). A default box counts as the point at the origin, so growing one
// always keeps the origin inside.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

// Faces count as inside. A NaN coordinate fails its comparisons, so such a point is never
// contained.
bool Bounds::Contains(Vector3 p) const {
    const Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

Mesh::Mesh() : Mesh(std::string()) {}

// Starts with one empty triangle sub-mesh, so the default sub-mesh 0 exists before any indices are
// set.
Mesh::Mesh(std::string name) : name_(std::move(name)), id_(gNextMeshId++) { subMeshes_.resize(1); }

// The id is drawn afresh and the version is left out of the list, so it starts at 1 again: caches
// keyed on the id treat the copy as a separate mesh. The copy is readable even when the source is
// not.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      id_(gNextMeshId++),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      uv2_(other.uv2_),
      colors_(other.colors_),
      subMeshes_(other.subMeshes_),
      blendShapes_(other.blendShapes_),
      bounds_(other.bounds_),
      boundsStale_(other.boundsStale_),
      dynamic_(other.dynamic_),
      readable_(true) {}

// Unlike the copy constructor this keeps the target's id, so the version bump is what tells caches
// that the contents changed. Self-assignment returns early and leaves the version alone.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    tangents_ = other.tangents_;
    uv_ = other.uv_;
    uv2_ = other.uv2_;
    colors_ = other.colors_;
    subMeshes_ = other.subMeshes_;
    blendShapes_ = other.blendShapes_;
    bounds_ = other.bounds_;
    boundsStale_ = other.boundsStale_;
    dynamic_ = other.dynamic_;
    readable_ = true;
    Touch();
    return *this;
}

// Leaves the other streams, the indices and the bounds flag as they are. Streams set afterwards
// are measured against the new count.
void Mesh::SetVertices(std::span<const Vector3> v) {
    vertices_.assign(v.begin(), v.end());
    Touch();
}

namespace {
template <class T>
bool AssignStream(std::vector<T>& dst, std::span<const T> src, size_t vertexCount, const char* what,
                  const std::string& mesh) {
    // An empty source is let through whatever the vertex count, and the assign below then clears
    // the stream. That is how an optional stream is removed.
    if (!src.empty() && src.size() != vertexCount) {
        Log::Error("Mesh '" + mesh + "': " + what + " count " + std::to_string(src.size()) +
                   " does not match the vertex count " + std::to_string(vertexCount));
        return false;
    }
    dst.assign(src.begin(), src.end());
    return true;
}
}  // namespace

bool Mesh::SetNormals(std::span<const Vector3> n) {
    if (!AssignStream(normals_, n, vertices_.size(), "normal", name_)) return false;
    Touch();
    return true;
}

bool Mesh::SetTangents(std::span<const Vector4> t) {
    if (!AssignStream(tangents_, t, vertices_.size(), "tangent", name_)) return false;
    Touch();
    return true;
}

bool Mesh::SetUVs(int channel, std::span<const Vector2> uv) {
    if (channel != 0 && channel != 1) {
        Log::Error("Mesh '" + name_ + "': texture channel " + std::to_string(channel) + " is not 0 or 1");
        return false;
    }
    if (!AssignStream(channel == 0 ? uv_ : uv2_, uv, vertices_.size(), "texture coordinate", name_)) return false;
    Touch();
    return true;
}

bool Mesh::SetColors(std::span<const Color> c) {
    if (!AssignStream(colors_, c, vertices_.size(), "colour", name_)) return false;
    Touch();
    return true;
}

namespace {
template <class T>
bool OverwriteRange(std::vector<T>& dst, int start, std::span<const T> src, size_t vertexCount, const char* what,
                    const std::string& mesh) {
    // The order of these tests matters: start is known to be within 0..vertexCount before the
    // unsigned subtraction, which therefore cannot wrap. With 10 vertices and start 8 there is
    // room for 2 elements, so 3 are refused. The size test also refuses a stream that was never
    // filled, such as an unset texture channel.
    if (start < 0 || dst.size() != vertexCount || static_cast<size_t>(start) > vertexCount ||
        src.size() > vertexCount - static_cast<size_t>(start)) {
        Log::Error("Mesh '" + mesh + "': " + std::to_string(src.size()) + " " + what + "s from " +
                   std::to_string(start) + " do not fit the " + std::to_string(vertexCount) + " vertices");
        return false;
    }
    std::copy(src.begin(), src.end(), dst.begin() + start);
    return true;
}
}  // namespace

bool Mesh::UpdateVertices(int start, std::span<const Vector3> v, bool calculateBounds) {
    if (!OverwriteRange(vertices_, start, v, vertices_.size(), "vertex position", name_)) return false;
    // Passing false does not clear a flag raised earlier, so bounds already waiting to be
    // recomputed still will be.
    if (calculateBounds) boundsStale_ = true;
    Touch();
    return true;
}

bool Mesh::UpdateUVs(int channel, int start, std::span<const Vector2> uv) {
    if (channel != 0 && channel != 1) {
        Log::Error("Mesh '" + name_ + "': texture channel " + std::to_string(channel) + " is not 0 or 1");
        return false;
    }
    if (!OverwriteRange(channel == 0 ? uv_ : uv2_, start, uv, vertices_.size(), "texture coordinate", name_))
        return false;
    Touch();
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch();
}

// All checks run before the first write, so a refused list neither appends a sub-mesh nor bumps
// the version. An empty list is accepted and empties the sub-mesh.
bool Mesh::SetIndices(std::span<const int32_t> indices, MeshTopology topology, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh > subMeshCount()) {
        Log::Error("Mesh '" + name_ + "': sub-mesh " + std::to_string(submesh) + " out of range (" +
                   std::to_string(subMeshCount()) + " sub-meshes)");
        return false;
    }
    // 7 indices as triangles leave a remainder of 1 and are refused; 6 make two triangles.
    if (indices.size() % IndexMultiple(topology) != 0) {
        Log::Error("Mesh '" + name_ + "': " + std::to_string(indices.size()) + " indices do not make whole " +
                   TopologyName(topology));
        return false;
    }
    const auto n = static_cast<int32_t>(vertices_.size());
    for (int32_t i : indices) {
        if (i < 0 || i >= n) {
            Log::Error("Mesh '" + name_ + "': index " + std::to_string(i) + " outside the " + std::to_string(n) +
                       " vertices");
            return false;
        }
    }
    // Appending has to come before the reference below is taken, because growing the vector may
    // move its elements.
    if (submesh == subMeshCount()) subMeshes_.emplace_back();
    SubMesh& s = subMeshes_[static_cast<size_t>(submesh)];
    s.indices.assign(indices.begin(), indices.end());
    s.topology = topology;
    if (calculateBounds) boundsStale_ = true;
    Touch();
    return true;
}

const std::vector<int32_t>& Mesh::GetIndices(int submesh) const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::vector<int32_t> kEmpty;
    if (submesh < 0 || submesh >= subMeshCount()) return kEmpty;
    return subMeshes_[static_cast<size_t>(submesh)].indices;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return MeshTopology::Triangles;
    return subMeshes_[static_cast<size_t>(submesh)].topology;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.indices.size();
    return static_cast<int>(n);
}

// Const because bounds() calls it on first read; it writes just the mutable box and flag, and
// leaves the version unchanged.
void Mesh::ComputeBounds() const {
    // Minimum and maximum first, one conversion to centre and extents at the end:
    // the meshes rebuilt every frame go through here.
    bool any = false;
    Vector3 lo, hi;
    auto add = [&](Vector3 p) {
        if (!any) {
            lo = hi = p;
            any = true;
        } else {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    };
    // Set even for an index that fails the range test, so the fall-back to all vertices applies
    // solely to a mesh without indices.
    bool indexed = false;
    for (const auto& s : subMeshes_) {
        for (int32_t i : s.indices) {
            if (i >= 0 && static_cast<size_t>(i) < vertices_.size()) add(vertices_[static_cast<size_t>(i)]);
            indexed = true;
        }
    }
    if (!indexed)
        for (Vector3 p : vertices_) add(p);
    // With no point collected the result stays the zero-size box at the origin.
    Bounds b;
    if (any) b.SetMinMax(lo, hi);
    bounds_ = b;
    boundsStale_ = false;
}

// Sums the face normals at the vertices they share, then normalises, which smooths across shared
// vertices. Vertices at equal positions but with different indices are not merged, so edges split
// that way stay hard. Sub-meshes of other topologies add nothing.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (size_t k = 0; k + 2 < s.indices.size(); k += 3) {
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces weigh more in the sum. For (0, 0, 0), (0, 1, 0), (1, 0, 0) it gives (0,
            // 0, -1), facing a viewer on the negative z side.
            const auto a = static_cast<size_t>(s.indices[k]), b = static_cast<size_t>(s.indices[k + 1]),
                       c = static_cast<size_t>(s.indices[k + 2]);
            // Clockwise front faces in a left-handed frame.
            const Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

bool Mesh::AddBlendShapeFrame(std::string shapeName, float frameWeight, std::span<const Vector3> deltaVertices,
                              std::span<const Vector3> deltaNormals, std::span<const Vector3> deltaTangents) {
    // Names are kept unique here, so the lookup by name has at most one match. This also means a
    // shape cannot be given a second frame.
    if (GetBlendShapeIndex(shapeName) >= 0) {
        Log::Error("Mesh '" + name_ + "': blend shape '" + shapeName + "' already exists");
        return false;
    }
    const size_t n = vertices_.size();
    // Position deltas are compulsory and must cover all vertices; normal and tangent deltas may be
    // left out.
    if (deltaVertices.size() != n || (!deltaNormals.empty() && deltaNormals.size() != n) ||
        (!deltaTangents.empty() && deltaTangents.size() != n)) {
        Log::Error("Mesh '" + name_ + "': blend shape '" + shapeName + "' deltas do not match the vertex count " +
                   std::to_string(n));
        return false;
    }
    BlendShape s;
    // Moved from only after the checks, whose error messages still need the name.
    s.name = std::move(shapeName);
    s.frameWeight = frameWeight;
    s.deltaVertices.assign(deltaVertices.begin(), deltaVertices.end());
    s.deltaNormals.assign(deltaNormals.begin(), deltaNormals.end());
    s.deltaTangents.assign(deltaTangents.begin(), deltaTangents.end());
    blendShapes_.push_back(std::move(s));
    Touch();
    return true;
}

std::string Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) return {};
    return blendShapes_[static_cast<size_t>(index)].name;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

const std::vector<Vector3>& Mesh::GetBlendShapeDeltas(int index) const {
    static const std::vector<Vector3> kEmpty;
    if (index < 0 || index >= blendShapeCount()) return kEmpty;
    return blendShapes_[static_cast<size_t>(index)].deltaVertices;
}

const std::vector<Vector3>& Mesh::GetBlendShapeNormalDeltas(int index) const {
    static const std::vector<Vector3> kEmpty;
    if (index < 0 || index >= blendShapeCount()) return kEmpty;
    return blendShapes_[static_cast<size_t>(index)].deltaNormals;
}

const std::vector<Vector3>& Mesh::GetBlendShapeTangentDeltas(int index) const {
    static const std::vector<Vector3> kEmpty;
    if (index < 0 || index >= blendShapeCount()) return kEmpty;
    return blendShapes_[static_cast<size_t>(index)].deltaTangents;
}

float Mesh::GetBlendShapeFrameWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0.0f;
    return blendShapes_[static_cast<size_t>(index)].frameWeight;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    Touch();
}

// Bumps the version on every call, even when the mesh is already marked unreadable. Passing false
// never makes it readable again; Clear() or assigning another mesh does.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
    Touch();
    if (markNoLongerReadable && readable_) {
        // The device copy is the data from now on; the CPU side forgets it. Keep
        // the counts and index lists the backends draw from.
        readable_ = false;
    }
}

void Mesh::Clear(bool keepVertexLayout) {
    (void)keepVertexLayout;
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    // Replaces the whole list, so extra sub-meshes go and the remaining one returns to the
    // triangle topology.
    subMeshes_.assign(1, SubMesh{});
    blendShapes_.clear();
    bounds_ = Bounds();
    // The empty box just stored is already right for a mesh without vertices, so nothing is left
    // to recompute.
    boundsStale_ = false;
    readable_ = true;
    Touch();
}

}  // namespace engine
